#pragma once

class QPainter;
class QRect;

namespace veltrac {

// The ring a control of the program's own drawing shows while it has the keyboard: white under
// black dashes, so that one of the two shows on whatever colour lies under it.
void DrawFocusRing(QPainter& painter, const QRect& ring);

}  // namespace veltrac
