/*
 * Checks the date arithmetic, the reading and writing of dates as text, and two small text helpers
 * the error messages rely on. Dates are whole day numbers, so most cases turn text into such a
 * number, or a number into text, and compare it with the one encoded from year, month and day. A
 * fixed clock supplies the current year wherever the typed date leaves it out. The Try functions
 * answer nullopt on bad input, where their plain counterparts throw EConvertError.
 */
#include "core/DateText.h"
#include "core/DateTime.h"
#include "core/Errors.h"

#include "DateFixture.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using test::DateFixture;

TEST(DateTime, DayNumbersCountFromThe30December1899) {
    EXPECT_EQ(TryEncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(TryEncodeDate(1899, 12, 29), -1);
    // 1 January 1900 is day 2; 31 days of January and 28 of February bring 1 March to 61, as 1900
    // was not a leap year.
    EXPECT_EQ(TryEncodeDate(1900, 3, 1), 61);
    EXPECT_EQ(TryEncodeDate(2003, 2, 14), 37666);
    EXPECT_EQ(TryEncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(TryEncodeDate(9999, 12, 31), 2958465);
    // A day that does not exist is refused, not carried over to 1 March; years outside 1 to 9999
    // are refused too.
    EXPECT_EQ(TryEncodeDate(2003, 2, 29), std::nullopt);
    EXPECT_EQ(TryEncodeDate(10000, 1, 1), std::nullopt);
    EXPECT_EQ(TryEncodeDate(0, 12, 31), std::nullopt);
    // Days of the week run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(DayOfWeek(0), 7);                            // a Saturday
    EXPECT_EQ(DayOfWeek(*TryEncodeDate(2003, 2, 14)), 6);  // a Friday
    EXPECT_EQ(DayOfWeek(*TryEncodeDate(1, 1, 1)), 2);      // a Monday
    // The fraction is cut toward zero, not rounded down: -1.5 gives -1, where a floor would give
    // -2.
    EXPECT_EQ(WholeDays(-1.5), -1);
    EXPECT_EQ(WholeDays(37666.99), 37666);
}

TEST(DateTime, DecodeInvertsEncodeOverTheWholeRange) {
    // A step of 97 days samples about 37,650 dates and lands on changing days and months, which
    // keeps the test quick over nearly ten thousand years.
    for (std::int32_t d = *TryEncodeDate(1, 1, 1); d <= *TryEncodeDate(9999, 12, 31); d += 97) {
        const auto c = TryDecodeDate(d);
        ASSERT_TRUE(c);
        ASSERT_EQ(TryEncodeDate(c->year, c->month, c->day), d);
    }
    // The day before 1 January of year 1 has no date to decode to.
    EXPECT_EQ(TryDecodeDate(*TryEncodeDate(1, 1, 1) - 1), std::nullopt);
}

// Year 0 can mark an error because no successful case gives it: even a typed year 0 is read as
// 2000.
struct ConversionCase {
    const char* name;
    const char* text;
    int year, month, day;  // 0 for a conversion error
};

TEST(DateText, ConvertsTheFrenchShortForm) {
    DateFixture f;  // 14 February 2003
    // The number of digits typed decides the century, not the value: "99" is completed to 2099,
    // while "0099" is taken as the year 99 and "100" as the year 100. Blanks are accepted around
    // the date but not inside it.
    const ConversionCase cases[] = {
        {"full", "14/02/2003", 2003, 2, 14},
        {"one-digit day and month", "1/3/2003", 2003, 3, 1},
        {"no year takes the current one", "14/2", 2003, 2, 14},
        {"two-digit year in this century", "14/02/99", 2099, 2, 14},
        {"one-digit year", "14/02/3", 2003, 2, 14},
        {"year 0 is 2000", "14/02/0", 2000, 2, 14},
        {"three-digit year as typed", "14/02/100", 100, 2, 14},
        {"four-digit small year as typed", "14/02/0099", 99, 2, 14},
        {"surrounding blanks", "  14/02/2003 ", 2003, 2, 14},
        {"29 February of a leap year", "29/02/2004", 2004, 2, 29},
        {"empty", "", 0, 0, 0},
        {"blanks only", "   ", 0, 0, 0},
        {"29 February of a common year", "29/02/2003", 0, 0, 0},
        {"other separator", "14-02-2003", 0, 0, 0},
        {"three-digit day", "014/02/2003", 0, 0, 0},
        {"five-digit year", "14/02/20031", 0, 0, 0},
        {"day alone", "14", 0, 0, 0},
        {"four fields", "14/02/2003/1", 0, 0, 0},
        {"letters", "14/fe/2003", 0, 0, 0},
        {"inner blank", "14 /02/2003", 0, 0, 0},
        {"month 13", "14/13/2003", 0, 0, 0},
        {"day 0", "0/12/2003", 0, 0, 0},
        {"trailing separator", "14/02/", 0, 0, 0},
        {"sign", "+1/02/2003", 0, 0, 0},
    };
    for (const ConversionCase& c : cases) {
        const auto day = f.dates.TryToDay(c.text);
        if (c.year == 0) {
            EXPECT_EQ(day, std::nullopt) << c.name;
            // The throwing form must refuse the same texts, and its message quotes the text as
            // typed, blanks included. Reaching the line after the call means that nothing was
            // thrown.
            try {
                f.dates.ToDay(c.text);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), std::string("'") + c.text + "' n'est pas une date correcte")
                    << c.name;
            }
        } else {
            EXPECT_EQ(day, test::Day(c.year, c.month, c.day)) << c.name;
        }
    }
}

TEST(DateText, FollowsTheLocaleOrderAndSeparator) {
    TFixedClock clock(*TryEncodeDate(2003, 2, 14));
    // Empty month names are enough, since these forms read and write the month in digits.
    const std::array<std::string, 12> none{};
    const TDateText us(TLocaleDates::FromShortPattern("M/d/yy", none, none), clock);
    EXPECT_EQ(us.Locale().shortDateFormat, "M/d/yyyy");
    EXPECT_EQ(us.TryToDay("2/14/2003"), TryEncodeDate(2003, 2, 14));
    EXPECT_EQ(us.TryToDay("2/14"), TryEncodeDate(2003, 2, 14));
    // Month 14 is refused; the reader does not fall back on day-first order, which would hide a
    // typing error.
    EXPECT_EQ(us.TryToDay("14/2/2003"), std::nullopt);
    EXPECT_EQ(us.ToText(*TryEncodeDate(2003, 2, 4)), "2/4/2003");

    const TDateText iso(TLocaleDates::FromShortPattern("yyyy-MM-dd", none, none), clock);
    EXPECT_EQ(iso.Locale().order, TDateFieldOrder::YMD);
    EXPECT_EQ(iso.TryToDay("2003-02-14"), TryEncodeDate(2003, 2, 14));
    // Without a year, the two fields keep the order of the form: in year-month-day the month comes
    // first, so this is 14 February of the clock's year.
    EXPECT_EQ(iso.TryToDay("02-14"), TryEncodeDate(2003, 2, 14));
    EXPECT_EQ(iso.ToText(*TryEncodeDate(2003, 2, 4)), "2003-02-04");

    const TDateText de(TLocaleDates::FromShortPattern("dd.MM.yy", none, none), clock);
    EXPECT_EQ(de.Locale().shortDateFormat, "dd.MM.yyyy");
    // The form writes two-digit days and months and a four-digit year, but reading accepts fewer
    // digits: "14.2.03" is 14 February 2003.
    EXPECT_EQ(de.TryToDay("14.2.03"), TryEncodeDate(2003, 2, 14));

    // A pattern with the month as a name writes digits instead.
    const TDateText named(TLocaleDates::FromShortPattern("d MMM yyyy", none, none), clock);
    // MMM is narrowed to MM, so the form never needs the month names to read back what it wrote.
    EXPECT_EQ(named.Locale().shortDateFormat, "d MM yyyy");
    EXPECT_EQ(named.TryToDay("14 2 2003"), TryEncodeDate(2003, 2, 14));

    // A pattern we cannot read keeps the French form.
    EXPECT_EQ(TLocaleDates::FromShortPattern("yyyy", none, none).shortDateFormat, "dd/MM/yyyy");
}

TEST(DateText, UnwritableSeparatorKeepsTheWholeFrenchForm) {
    // The separator holds a pattern letter or a character the settings file cannot hold (the
    // right-to-left marks of ar_EG): the French form is kept whole, its day-month-year order
    // included, so that a written date reads back as itself.
    TFixedClock clock(*TryEncodeDate(2003, 2, 14));
    const std::array<std::string, 12> none{};
    // The first pattern has a quoted y between its fields, the second holds right-to-left marks,
    // the third Chinese characters for year and month.
    for (const char* pattern : {"yyyy'y'MM'y'dd", "d\u200F/M\u200F/yyyy", "yyyy\u5E74M\u6708d"}) {
        const TDateText dates(TLocaleDates::FromShortPattern(pattern, none, none), clock);
        EXPECT_EQ(dates.Locale().shortDateFormat, "dd/MM/yyyy") << pattern;
        EXPECT_EQ(dates.Locale().separator, "/") << pattern;
        EXPECT_EQ(dates.Locale().order, TDateFieldOrder::DMY) << pattern;
        // The Try variant reports the refusal that FromShortPattern covers by returning the French
        // form, so a caller can tell the two apart.
        EXPECT_FALSE(TLocaleDates::TryFromShortPattern(pattern, none, none).has_value());
        const std::int32_t day = *TryEncodeDate(2003, 2, 4);
        EXPECT_EQ(dates.ToText(day), "04/02/2003") << pattern;
        EXPECT_EQ(dates.TryToDay(dates.ToText(day)), day) << pattern;
    }
}

// Repeated letters choose the width or the name: d gives 4 and dd gives 04, MMM the short month
// name and MMMM the long one. Text in quotes is copied as it is; without them the d of 'de' would
// be taken for the day. yyyy pads to four digits, so year 100 is written 0100.
TEST(DateText, FormatsWithPatterns) {
    const TLocaleDates fr = TLocaleDates::French();
    const std::int32_t day = *TryEncodeDate(2003, 2, 4);
    EXPECT_EQ(FormatDate("dd/MM/yyyy", day, fr), "04/02/2003");
    EXPECT_EQ(FormatDate("d/M/yy", day, fr), "4/2/03");
    EXPECT_EQ(FormatDate("MMMM d, yyyy", day, fr), "février 4, 2003");
    EXPECT_EQ(FormatDate("d MMM 'de' yyyy", day, fr), "4 févr. de 2003");
    EXPECT_EQ(FormatDate("dd/MM/yyyy", *TryEncodeDate(100, 12, 31), fr), "31/12/0100");
}

TEST(DateText, IntegerConversion) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // A leading blank or sign is accepted, a trailing blank is not. One past either limit of 32
    // bits must fail and not wrap: 2147483648 gives no value.
    const Case cases[] = {
        {"5", 5},
        {"30", 30},
        {"-1", -1},
        {"+7", 7},
        {" 15", 15},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"7 ", std::nullopt},
        {"x", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
    }
    // Empty text raises an error and does not count as 0; the message shows it as an empty pair of
    // quotes.
    try {
        StrToInt("");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'' n'est pas une valeur entière correcte");
    }
}

// The last byte decides: '!', the double quote and '.' itself sort no higher than '.' and leave
// the text alone, while letters get a period. The é ends in byte 0xA9, which must be compared as
// unsigned to come after '.'. Empty text has no last byte and stays empty.
TEST(Errors, FinalPeriodRule) {
    EXPECT_EQ(WithFinalPeriod("'' n'est pas une date correcte"), "'' n'est pas une date correcte.");
    EXPECT_EQ(WithFinalPeriod("fin."), "fin.");
    EXPECT_EQ(WithFinalPeriod("Attention !"), "Attention !");
    EXPECT_EQ(WithFinalPeriod("Invalid Day \"32\""), "Invalid Day \"32\"");
    EXPECT_EQ(WithFinalPeriod("chemin /"), "chemin /.");  // '/' sorts after '.'
    EXPECT_EQ(WithFinalPeriod("dernière é"), "dernière é.");
    EXPECT_EQ(WithFinalPeriod(""), "");
}

}  // namespace
}  // namespace veltrac
