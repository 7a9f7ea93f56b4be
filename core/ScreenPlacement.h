#pragma once

#include <vector>

namespace veltrac {

// A rectangle on the desktop, in the toolkit's coordinates (the same for windows and screens
// at any scale factor): its top-left corner and its size.
struct TArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TArea&, const TArea&) = default;
};

// The screen, of `screens` (their available areas, the primary first), that holds the most of
// `window`; when none holds any of it, the one nearest to it. -1 when there is no screen.
int ScreenHoldingMost(const TArea& window, const std::vector<TArea>& screens);

// Where a window goes so that the user sees it: where it is, when that lies wholly on one
// screen's available area; otherwise moved the least onto the screen that holds the most of
// it. A window larger than that screen keeps its top-left corner on it (its caption and the
// toolbar stay reachable). Returns the window's new area; unchanged without screens.
TArea KeepOnScreens(const TArea& window, const std::vector<TArea>& screens);

}  // namespace veltrac
