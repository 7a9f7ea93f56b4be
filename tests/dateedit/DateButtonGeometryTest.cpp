/*
 * Checks the drop-down button's rectangle, worked out from the edit's size alone.
 */
#include "dateedit/model/DateButtonGeometry.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

TEST(DateButtonGeometry, SizeAndPlaceFromEditSize) {
    // The height is the edit's less 3, the width 15% of the edit's but at most that height, and
    // the right edge stays 3 short: 15% of 200 is 30, cut to 18, giving 179 to 197.
    struct {
        const char* what;
        int width, height;
        TRect expected;
    } const cases[] = {
        {"narrow edit: 15% of 97 rounds up", 97, 21, {79, 0, 94, 18}},
        {"wide edit: square", 200, 21, {179, 0, 197, 18}},
        {"15% exactly the height", 120, 21, {99, 0, 117, 18}},
        {"half rounds to even, down", 30, 21, {23, 0, 27, 18}},
        {"half rounds to even, up", 50, 21, {39, 0, 47, 18}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateButtonRect(c.width, c.height), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace veltrac
