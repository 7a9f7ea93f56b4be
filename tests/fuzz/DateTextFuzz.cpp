// The shared date text: a date written in the short date form of a locale converts back to
// itself, for any day of years 1 to 9999 and any short date pattern a locale may give; and
// any text either converts to a real date or is refused.
//
// Input: 4 bytes of day number, 2 bytes of today, then a short date pattern, NUL, a text.
#include "FuzzCheck.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/LocaleDates.h"

#include <cstring>

namespace {

using namespace veltrac;

const std::int32_t kFirstDay = *TryEncodeDate(kMinYear, 1, 1);
const std::int32_t kLastDay = *TryEncodeDate(kMaxYear, 12, 31);

std::int32_t InRange(std::uint32_t raw) {
    return kFirstDay +
           static_cast<std::int32_t>(raw % static_cast<std::uint32_t>(kLastDay - kFirstDay + 1));
}

void CheckText(const TDateText& dates, std::string_view text) {
    const auto day = dates.TryToDay(text);
    if (day) {
        FUZZ_CHECK(TryDecodeDate(*day).has_value());
        // Written again, the date reads the same.
        if (dates.Locale().separator.find_first_of("0123456789") == std::string::npos) {
            FUZZ_CHECK(dates.TryToDay(dates.ToText(*day)) == day);
        }
        FUZZ_CHECK(dates.ToDay(text) == *day);
    } else {
        bool raised = false;
        try {
            dates.ToDay(text);
        } catch (const EConvertError&) {
            raised = true;
        }
        FUZZ_CHECK(raised);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t rawDay = 0;
    std::uint16_t rawToday = 0;
    if (size > 0) {
        std::memcpy(&rawDay, data, std::min<std::size_t>(size, 4));
    }
    if (size > 4) {
        std::memcpy(&rawToday, data + 4, std::min<std::size_t>(size - 4, 2));
    }
    const auto fields =
        fuzz::SplitFields<2>(fuzz::AsText(data, size).substr(std::min<std::size_t>(size, 6)));
    const std::string_view pattern = fields.field[0];
    const std::string_view text = fields.field[1];

    // Today somewhere from 1900 to the 2080s: two-digit years depend on its century.
    const TFixedClock clock(static_cast<std::int32_t>(rawToday) % 67000);
    const TLocaleDates french = TLocaleDates::French();
    const TLocaleDates locale = pattern.empty()
                                    ? french
                                    : TLocaleDates::FromShortPattern(
                                          pattern, french.shortMonthNames, french.longMonthNames);
    const TDateText dates(locale, clock);

    // A short date form keeps all three fields, with a four-digit year.
    FUZZ_CHECK(locale.shortDateFormat.find("yyyy") != std::string::npos);
    FUZZ_CHECK(!locale.separator.empty());

    // A separator made of digits would run into the numbers: no locale writes dates so.
    if (locale.separator.find_first_of("0123456789") == std::string::npos) {
        const std::int32_t day = InRange(rawDay);
        const std::string written = dates.ToText(day);
        FUZZ_CHECK(!written.empty());
        FUZZ_CHECK(FormatDate(locale.shortDateFormat, day, locale) == written);
        FUZZ_CHECK(dates.TryToDay(written) == day);
        FUZZ_CHECK(dates.ToDay(written) == day);
    }

    CheckText(dates, text);
    return 0;
}
