#pragma once

#include "dateedit/model/CalendarGeometry.h"

namespace veltrac {

// The drop-down button's place in the edit's client coordinates for an edit of the given
// outer size: as high as the edit less 3, square unless 15% of the edit's width is smaller
// (rounded, halves to even), and 3 pixels from the right edge.
TRect DateButtonRect(int editWidth, int editHeight);

}  // namespace veltrac
