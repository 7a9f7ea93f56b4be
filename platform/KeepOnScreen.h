#pragma once

#include "core/ScreenPlacement.h"

#include <vector>

class QWidget;

namespace veltrac {

// The available areas of the desktop's screens, the primary first, in the toolkit's
// coordinates (those of the windows, whatever the scale factor).
std::vector<TArea> AvailableScreenAreas();

// Moves a top-level window, its frame included as far as it is known, where KeepOnScreens puts
// it. Nothing on Wayland, where a window does not place itself.
void KeepOnScreen(QWidget& window);

}  // namespace veltrac
