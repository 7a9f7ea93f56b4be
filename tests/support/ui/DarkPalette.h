#pragma once

#include <QPalette>

namespace veltrac::test {

// A dark scheme, as a desktop's dark colours give it to Fusion: light text on dark faces, a
// dark tool-tip colour.
QPalette DarkPalette();

}  // namespace veltrac::test
