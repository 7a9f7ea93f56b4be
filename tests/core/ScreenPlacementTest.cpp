/*
 * Checks how a window is brought back onto the available areas of the monitors. A table runs
 * KeepOnScreens over windows and screen lists, and in its rows only the position may change, not
 * the size. ScreenHoldingMost is tested by itself through the index it returns. Areas are written
 * x, y, width, height.
 */
#include "core/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace veltrac {

// Lets gtest print an area readably when a comparison fails, kWindow as 351x314+226+112. It stays
// outside the unnamed namespace, where argument-dependent lookup from gtest's templates would not
// search.
std::ostream& operator<<(std::ostream& out, const TArea& a) {
    return out << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
}

namespace {

// The main window at its place, the splash window at its own.
constexpr TArea kWindow{226, 112, 351, 314};
constexpr TArea kSplash{298, 187, 199, 136};

TEST(ScreenPlacement, KeptWhereItFitsElseMovedTheLeastOntoTheScreenHoldingMost) {
    const TArea big{0, 0, 1280, 1024};
    // The window at x 600 is 351 wide: 200 columns lie on the first screen and 151 on the second,
    // so it goes to the first, at 800 - 351 = 449. From x 700 only 100 columns are on the first,
    // so it moves to the second's left edge, 800.
    struct {
        const char* what;
        TArea window;
        std::vector<TArea> screens;  // available areas, the primary first
        TArea expected;
    } const cases[] = {
        {"fits on the one screen: kept", kWindow, {big}, kWindow},
        {"a 1366x768 screen at scale 2 is 683x384: moved up, no more",
         kWindow,
         {{0, 0, 683, 384}},
         {226, 70, 351, 314}},
        {"the splash window fits there: kept", kSplash, {{0, 0, 683, 384}}, kSplash},
        {"its top where no monitor is (1024x768+0+256 beside 1280x1024+1024+0): moved down "
         "onto the small one",
         kWindow,
         {{0, 256, 1024, 768}, {1024, 0, 1280, 1024}},
         {226, 256, 351, 314}},
        {"across two screens: onto the one holding most",
         {600, 100, 351, 314},
         {{0, 0, 800, 600}, {800, 0, 800, 600}},
         {449, 100, 351, 314}},
        {"more on the second screen: onto the second",
         {700, 100, 351, 314},
         {{0, 0, 800, 600}, {800, 0, 800, 600}},
         {800, 100, 351, 314}},
        {"halves alike: onto the primary",
         {800 - 176, 100, 352, 314},
         {{0, 0, 800, 600}, {800, 0, 800, 600}},
         {800 - 352, 100, 352, 314}},
        {"wholly on the second screen: kept",
         {900, 50, 351, 314},
         {{0, 0, 800, 600}, {800, 0, 800, 600}},
         {900, 50, 351, 314}},
        {"on no screen (its monitor gone): onto the nearest",
         {3000, 100, 351, 314},
         {{0, 0, 800, 600}, {800, 0, 800, 600}},
         {1249, 100, 351, 314}},
        {"a panel above the available area: moved below it",
         {226, 10, 351, 314},
         {{0, 32, 1280, 992}},
         {226, 32, 351, 314}},
        {"a screen left of the primary, at negative places",
         {-100, 100, 351, 314},
         {{0, 0, 1280, 1024}, {-1024, 0, 1024, 768}},
         {0, 100, 351, 314}},
        {"larger than the screen: its top-left corner on it",
         kWindow,
         {{0, 0, 300, 200}},
         {0, 0, 351, 314}},
        {"below the bottom right corner: moved up and left",
         {1200, 900, 351, 314},
         {big},
         {929, 710, 351, 314}},
        {"no screen known: unchanged", kWindow, {}, kWindow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepOnScreens(c.window, c.screens), c.expected) << c.what;
    }
}

TEST(ScreenPlacement, ScreenHoldingMostOrNearest) {
    const std::vector<TArea> screens{{0, 256, 1024, 768}, {1024, 0, 1280, 1024}};
    // kWindow covers y 112 to 426, so 170 of its rows are on the first screen, which starts at y
    // 256.
    EXPECT_EQ(ScreenHoldingMost(kWindow, screens), 0);
    EXPECT_EQ(ScreenHoldingMost({1000, 0, 100, 100}, screens), 1);
    EXPECT_EQ(ScreenHoldingMost({0, 0, 100, 100}, screens), 0);  // on none: the nearer
    // With no screens the result is -1, which must not be used as an index.
    EXPECT_EQ(ScreenHoldingMost(kWindow, {}), -1);
}

}  // namespace
}  // namespace veltrac
