/*
 * Compares the model's drawing operations, written out as text by DescribeDrawOps, with known
 * output: a golden file for the whole window and an inline listing for the selection mark. No
 * pixels are involved, so the order of operations is checked as well as their coordinates.
 */
#include "dateedit/model/CalendarModel.h"

#include "CalendarTestLocale.h"
#include "TestFolder.h"
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

std::string ReadGolden(const std::string& name) {
    return test::ReadFile(std::filesystem::path(VELTRAC_DATEEDIT_GOLDEN_DIR) / name);
}

// The whole window for 14 February 2003 with U = 8 and H = 17: frame, title, headings, the
// 42 cells (February 2003 fills cells 7 to 34), the arrow boxes and the mark on cell 20.
TEST(CalendarPaint, WholeWindowOfFebruary2003) {
    TCalendarModel model(TCalendarGeometry(8, 17), EnglishLocale());
    model.SelectDate(*TryEncodeDate(2003, 2, 14));
    const std::string golden = ReadGolden("CalendarFebruary2003.txt");
    // Stops here on an empty golden, which would otherwise look like a drawing error.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(DescribeDrawOps(model.Paint()), golden);
}

TEST(CalendarPaint, SelectionMarkClearsPreviousCell) {
    TCalendarModel model(TCalendarGeometry(8, 17), EnglishLocale());
    model.SelectDate(*TryEncodeDate(2003, 2, 14));
    model.SelectDate(*TryEncodeDate(2003, 2, 3));
    // The mark moves from cell 20 to cell 9. Lines leave out their end point, so the grey one
    // stops short of (51,53), where the white one starts, and the white one stops short of
    // (28,69), where the grey one began; each corner is drawn once.
    EXPECT_EQ(DescribeDrawOps(model.PaintSelection(model.SelectedCell())),
              "font normal\n"
              "fill (124,70,148,87)\n"
              "text (124,70,148,87) centre opaque \"14\"\n"
              "font bold\n"
              "text (28,53,52,70) centre opaque \"3\"\n"
              "pen grey\n"
              "line (28,69) (28,53) (51,53)\n"
              "pen white\n"
              "line (51,53) (51,69) (28,69)\n"
              "pen black\n"
              "font normal\n");
}

// With February 2003 in cells 7 to 34, cells 1 and 35 are blank, while 0 and 43 lie outside the
// range 1 to 42.
TEST(CalendarPaint, NoSelectionMarkOnBlankOrMissingCells) {
    TCalendarModel model(TCalendarGeometry(8, 17), EnglishLocale());
    model.SelectDate(*TryEncodeDate(2003, 2, 14));
    EXPECT_TRUE(model.PaintSelection(1).empty());
    EXPECT_TRUE(model.PaintSelection(35).empty());
    EXPECT_TRUE(model.PaintSelection(0).empty());
    EXPECT_TRUE(model.PaintSelection(43).empty());
}

}  // namespace
}  // namespace veltrac
