/*
 * Works out where a window rectangle should go among the screens, with integer geometry and no
 * state. KeepOnScreens first looks for a screen that contains the whole window. Failing that,
 * ScreenHoldingMost picks one by shared area, then by distance, and Clamp shifts each axis on its
 * own. An edge (position plus size) is summed in 64 bits, because two large ints would overflow.
 */
#include "core/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace veltrac {

namespace {

std::int64_t Overlap(const TArea& a, const TArea& b) {
    const std::int64_t w =
        std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) -
        std::max(a.x, b.x);
    const std::int64_t h =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) -
        std::max(a.y, b.y);
    // Both sides are tested before the product: for areas apart on both axes w and h are negative,
    // and their product would pass for a real overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

// How far apart two rectangles lie (0 when they touch or overlap), squared.
std::int64_t Distance(const TArea& a, const TArea& b) {
    const auto gap = [](std::int64_t start1, std::int64_t end1, std::int64_t start2,
                        std::int64_t end2) {
        // One of the two differences is positive only when the spans are apart: 0 to 100 and 130
        // to 200 give max(0, 30, -200) = 30.
        return std::max<std::int64_t>({0, start2 - end1, start1 - end2});
    };
    const std::int64_t dx = gap(a.x, std::int64_t{a.x} + a.width, b.x, std::int64_t{b.x} + b.width);
    const std::int64_t dy =
        gap(a.y, std::int64_t{a.y} + a.height, b.y, std::int64_t{b.y} + b.height);
    return dx * dx + dy * dy;
}

bool Inside(const TArea& window, const TArea& screen) {
    return window.x >= screen.x && window.y >= screen.y &&
           std::int64_t{window.x} + window.width <= std::int64_t{screen.x} + screen.width &&
           std::int64_t{window.y} + window.height <= std::int64_t{screen.y} + screen.height;
}

// The start of a span of `size` moved the least into [start, start + room); a span larger than
// the room starts with it.
int Clamp(int place, int size, int start, int room) {
    // The last start that still fits: a size of 400 in a room of 1920 from 0 gives 1520, so a
    // place of 1800 becomes 1520.
    const std::int64_t last = std::int64_t{start} + room - size;
    if (last < start) {
        return start;
    }
    return static_cast<int>(std::clamp<std::int64_t>(place, start, last));
}

}  // namespace

int ScreenHoldingMost(const TArea& window, const std::vector<TArea>& screens) {
    int best = -1;
    std::int64_t most = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::int64_t held = Overlap(window, screens[i]);
        // Strictly more, so the first of equal screens wins and one that holds nothing is not
        // chosen here.
        if (held > most) {
            most = held;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) {
        return best;
    }
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::int64_t d = Distance(window, screens[i]);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

TArea KeepOnScreens(const TArea& window, const std::vector<TArea>& screens) {
    if (std::any_of(screens.begin(), screens.end(),
                    [&window](const TArea& screen) { return Inside(window, screen); })) {
        return window;
    }
    const int index = ScreenHoldingMost(window, screens);
    if (index < 0) {
        return window;
    }
    const TArea& screen = screens[static_cast<std::size_t>(index)];
    TArea placed = window;
    placed.x = Clamp(window.x, window.width, screen.x, screen.width);
    placed.y = Clamp(window.y, window.height, screen.y, screen.height);
    return placed;
}

}  // namespace veltrac
