/*
 * Runs a table of typed texts through ParseEzDate and compares either the decoded date or the
 * exact error text. Each row carries its own field order, required fields and month names, while
 * today is fixed at 14 February 2003, so that parts left untyped have a known result. A separate
 * test moves today to the end of 1999 to show that short years depend on it.
 */
#include "dateedit/model/EzDateParser.h"

#include "core/DateTime.h"
#include "core/LocaleDates.h"

#include <gtest/gtest.h>

#include <optional>

namespace veltrac {
namespace {

const std::array<std::string, 12> kEnglish = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<std::string, 12> kFrench = TLocaleDates::French().shortMonthNames;

struct TCase {
    const char* name;
    const char* text;
    // An empty value means the text must be refused; message is then compared in full, and is
    // ignored when a date is set.
    std::optional<TCivilDate> date;  // or the message
    const char* message = "";
    // Rows are filled by position, so one that changes a later member must also spell out those
    // before it.
    TEzDateOrder order = fdo_DMY;
    TEzDateRequiredFields required = {fdr_Month, fdr_Day};
    // Points at a namespace-scope array, which stays valid when the test framework copies the row.
    const std::array<std::string, 12>* months = &kEnglish;
};

constexpr TCivilDate k14Feb2003{2003, 2, 14};

// With today's 2003-02-14, "14/2" takes its year from today. In "45 12 2003" with nothing
// required, 45 fits neither day nor month and becomes year 2045, the rest coming from today;
// requiring the month turns the same text into a month error. Abbreviated names take the first
// match from January on, so "JU" gives June and "MA" March. An accented letter separates pieces:
// "14 fév" leaves "V" to be read as a year.
const TCase kCases[] = {
    {"DayAndMonth", "14/2", k14Feb2003},
    {"SpacesAndTwoDigitYear", "14 02 03", k14Feb2003},
    {"DotsAndOneDigitYear", "14.2.3", k14Feb2003},
    {"Dashes", "14-2-3", k14Feb2003},
    {"TwoDigitYearStaysInCentury", "14.02.99", TCivilDate{2099, 2, 14}},
    {"YearZeroIsCenturyStart", "14-2-0", TCivilDate{2000, 2, 14}},
    {"ThreeDigitYearAsTyped", "14/02/100", TCivilDate{100, 2, 14}},
    {"LeadingSpaceBeforeSlash", " /", std::nullopt, "Invalid Date \" /\""},
    {"ThreeSpaces", "   ", std::nullopt, "Invalid Date \"   \""},
    {"DayAloneLacksMonth", "14", std::nullopt, "Invalid Date \"14\""},
    {"DayThatDoesNotExist", "31/02", std::nullopt, "Invalid Date \"31/02\""},
    {"DayOutOfRange", "32/02", std::nullopt, "Invalid Day \"32\""},
    {"MonthOutOfRange", "14/13", std::nullopt, "Invalid Month \"13\""},
    {"MonthZero", "14/0/2003", std::nullopt, "Invalid Month \"0\""},
    {"DayZero", "0/02", std::nullopt, "Invalid Day \"0\""},
    {"EightDigitsAreOneDay", "14022003", std::nullopt, "Invalid Day \"14022003\""},
    {"LetterInDayIsUpperCased", "a14/02", std::nullopt, "Invalid Day \"A14\""},
    {"MonthName", "14 feb 2003", k14Feb2003},
    {"ShortNameTakesFirstMonth", "3/JU/2003", TCivilDate{2003, 6, 3}},
    {"MaIsMarchNotMay", "3/MA", TCivilDate{2003, 3, 3}},
    {"LongNameComparedOnThreeLetters", "14 FEVRIER 2003", std::nullopt, "Invalid Month \"FEV\""},
    {"OnlyTheMonthReadsNames", "feb 14", std::nullopt, "Invalid Day \"FEB\""},
    {"LeftoverPiecesIgnored", "14/02/2003/7", k14Feb2003},
    {"YearTenThousand", "14/02/10000", std::nullopt, "Invalid Date \"14/02/10000\""},
    {"YearBeyond32Bits", "14/02/99999999999", std::nullopt, "Invalid Year \"99999999999\""},
    {"DayBeyond32Bits", "99999999999/02", std::nullopt, "Invalid Day \"99999999999\""},
    {"TodaysDayLeavesPieceForMonth",
     "45 12 2003",
     std::nullopt,
     "Invalid Month \"45\"",
     fdo_DMY,
     {fdr_Month}},
    {"NothingRequiredReadsYearOnly", "45 12 2003", TCivilDate{2045, 2, 14}, "", fdo_DMY, {}},
    {"UnknownNameFailsEvenWhenOptional",
     "14 XYZ",
     std::nullopt,
     "Invalid Month \"XYZ\"",
     fdo_DMY,
     {}},
    {"YearRequiredButMissing",
     "14/2",
     std::nullopt,
     "Invalid Date \"14/2\"",
     fdo_DMY,
     {fdr_Year, fdr_Month, fdr_Day}},
    {"MonthDayYear", "2/14", k14Feb2003, "", fdo_MDY},
    {"MonthDayYearWithName", "feb 14 03", k14Feb2003, "", fdo_MDY},
    {"YearMonthDayLacksDay", "14/2", std::nullopt, "Invalid Date \"14/2\"", fdo_YMD},
    {"YearMonthDay", "2003-2-14", k14Feb2003, "", fdo_YMD},
    {"AccentSplitsFrenchName",
     "14 fév",
     std::nullopt,
     "Invalid Year \"V\"",
     fdo_DMY,
     {fdr_Month, fdr_Day},
     &kFrench},
    {"FrenchAccentedNameNeverMatchesAscii",
     "14 FEVRIER",
     std::nullopt,
     "Invalid Month \"FEV\"",
     fdo_DMY,
     {fdr_Month, fdr_Day},
     &kFrench},
    {"FrenchNameCutBeforeAccent",
     "3 ao 2003",
     TCivilDate{2003, 8, 3},
     "",
     fdo_DMY,
     {fdr_Month, fdr_Day},
     &kFrench},
    {"FrenchMarsBeforeMai",
     "3 MA",
     TCivilDate{2003, 3, 3},
     "",
     fdo_DMY,
     {fdr_Month, fdr_Day},
     &kFrench},
};

class EzDateParserTest : public testing::TestWithParam<TCase> {};

TEST_P(EzDateParserTest, ReadsDateOrGivesMessage) {
    const TCase& c = GetParam();
    const std::int32_t today = *TryEncodeDate(2003, 2, 14);
    const TEzDateParseResult r = ParseEzDate(c.text, c.order, c.required, today, *c.months);
    if (c.date) {
        // Stops here on a refusal, before the empty date below would be dereferenced, and prints
        // the parser's message.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(TryDecodeDate(*r.date), c.date);
    } else {
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.error, c.message);
    }
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(TypedTexts, EzDateParserTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The typed 5 is added to 1900, the start of today's century, although 2005 would be closer to 31
// December 1999.
TEST(EzDateParserCentury, TwoDigitYearsFollowTodaysCentury) {
    const std::int32_t today = *TryEncodeDate(1999, 12, 31);
    const auto r = ParseEzDate("1/1/5", fdo_DMY, {fdr_Month, fdr_Day}, today, kEnglish);
    ASSERT_TRUE(r.Ok());
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(TryDecodeDate(*r.date), (TCivilDate{1905, 1, 1}));
}

}  // namespace
}  // namespace veltrac
