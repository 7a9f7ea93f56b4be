/*
 * Reads a date typed loosely, in a given field order, and fills gaps from today's date. The text
 * is put in capitals and cut into pieces of digits and letters; a reader then takes day, month and
 * year from the head of that queue in the order's sequence. A field that can't use the head piece
 * may leave it for the next one, so the order of the reads decides the meaning. The first invalid
 * field ends the parse with a message, and the three values must finally form a real date.
 */
#include "dateedit/model/EzDateParser.h"

#include "core/DateTime.h"
#include "core/Utf8.h"

#include <deque>
#include <limits>

namespace veltrac {

namespace {

bool IsPieceChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// Other characters, including the bytes of accented letters, only separate: "3/MAY, 24" gives "3",
// "MAY" and "24". Small letters would separate too, so the text must already be in capitals.
// Digits and letters that touch stay one piece, as in "3MAY".
std::deque<std::string> SplitPieces(const std::string& text) {
    std::deque<std::string> pieces;
    std::string current;
    for (char c : text) {
        if (IsPieceChar(c)) {
            current += c;
        } else if (!current.empty()) {
            pieces.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) {
        pieces.push_back(std::move(current));
    }
    return pieces;
}

// A decimal signed 32-bit integer; pieces never carry a sign.
std::optional<std::int32_t> ToInt32(const std::string& piece) {
    if (piece.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checking after each digit stops a long run of digits before the 64-bit value can
        // overflow.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

// The first `count` characters of a UTF-8 text.
std::string FirstChars(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t chars = 0; chars < count && end < text.size(); ++chars) {
        end += DecodeUtf8(text, end).length;
    }
    return std::string(text.substr(0, end));
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// One field read from the head of the pieces.
struct TField {
    int value = 0;
    bool invalid = false;
    std::string quoted;  // the piece the message names
};

// Keeps a reference to the month names, so the array must outlive the reader.
class TReader {
public:
    TReader(const std::string& text, TEzDateRequiredFields required, const TCivilDate& today,
            const std::array<std::string, 12>& shortMonthNames)
        : pieces_(SplitPieces(text)),
          required_(required),
          today_(today),
          shortMonthNames_(shortMonthNames) {}

    TField Day() {
        TField f = Numeric(Head());
        // A number out of range counts as not found rather than invalid. With the order month,
        // day, year and an optional day, "5/2024" takes today's day and leaves 2024 for the year.
        if (f.value < 1 || f.value > 31) {
            f.value = 0;
        }
        Settle(f, fdr_Day, today_.day);
        return f;
    }

    TField Month() {
        const std::string piece = Head();
        TField f;
        if (!piece.empty() && !(piece[0] >= '0' && piece[0] <= '9')) {
            // At most three letters count, and the first month that matches wins: with English
            // names "JU" is June and "MAYBE" is May.
            f.quoted = piece.substr(0, 3);
            // Settle does not reset this flag, so an unknown name is an error even when the month
            // is optional.
            f.invalid = true;
            for (int m = 0; m < 12; ++m) {
                const std::string name =
                    UpperCaseAscii(FirstChars(shortMonthNames_[m], f.quoted.size()));
                if (name == f.quoted) {
                    f.value = m + 1;
                    f.invalid = false;
                    break;
                }
            }
        } else {
            f = Numeric(piece);
            if (f.value < 1 || f.value > 12) {
                f.value = 0;
            }
        }
        Settle(f, fdr_Month, today_.month);
        return f;
    }

    TField Year() {
        const std::string piece = Head();
        TField f = Numeric(piece);
        // Short years fall in today's century: in 2025, "24" becomes 2024 and "0" becomes 2000.
        // Without the test for an empty piece, a missing year would become 2000 instead of today's
        // year or an error.
        if (f.value < 100 && !piece.empty()) {
            f.value += (today_.year / 100) * 100;
        }
        Settle(f, fdr_Year, today_.year);
        return f;
    }

private:
    std::string Head() const { return pieces_.empty() ? std::string() : pieces_.front(); }

    static TField Numeric(const std::string& piece) {
        TField f;
        f.quoted = piece;
        if (piece.empty()) {
            return f;
        }
        if (const auto v = ToInt32(piece)) {
            f.value = *v;
        } else {
            f.invalid = true;
        }
        return f;
    }

    // A zero value is an error when the field is required, else today's value that leaves
    // the piece for the next field; a value the field accepts consumes its piece.
    void Settle(TField& f, TEzDateRequiredField which, int todayValue) {
        if (f.value == 0) {
            if (required_.Contains(which)) {
                f.invalid = true;
            } else {
                f.value = todayValue;
            }
        } else if (!pieces_.empty()) {
            pieces_.pop_front();
        }
    }

    std::deque<std::string> pieces_;
    TEzDateRequiredFields required_;
    TCivilDate today_;
    const std::array<std::string, 12>& shortMonthNames_;
};

}  // namespace

// Only a to z change: accented letters in a locale's month names stay as they are.
std::string UpperCaseAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

TEzDateParseResult ParseEzDate(std::string_view text, TEzDateOrder order,
                               TEzDateRequiredFields required, std::int32_t today,
                               const std::array<std::string, 12>& shortMonthNames) {
    const std::string upper = UpperCaseAscii(text);
    // The fallback supplies the missing fields and the century when today itself is not a valid
    // date.
    const TCivilDate todayDate = TryDecodeDate(today).value_or(TCivilDate{2000, 1, 1});
    TReader reader(upper, required, todayDate, shortMonthNames);

    int day = 0;
    int month = 0;
    int year = 0;
    struct TStep {
        TField (TReader::*read)();
        const char* prefix;
        int* value;
    };
    const TStep dayStep{&TReader::Day, "Invalid Day ", &day};
    const TStep monthStep{&TReader::Month, "Invalid Month ", &month};
    const TStep yearStep{&TReader::Year, "Invalid Year ", &year};
    // The rows are indexed by the order's value, so they must stay in step with its enumeration; a
    // value above fdo_YMD uses the fdo_MDY row.
    const TStep steps[3][3] = {
        {monthStep, dayStep, yearStep},
        {dayStep, monthStep, yearStep},
        {yearStep, monthStep, dayStep},
    };
    // Pieces left over after the three fields are ignored.
    for (const TStep& step : steps[order <= fdo_YMD ? order : fdo_MDY]) {
        const TField f = (reader.*step.read)();
        if (f.invalid) {
            TEzDateParseResult r;
            // A required field that found nothing left names the whole text.
            r.error =
                f.quoted.empty() ? "Invalid Date " + Quoted(upper) : step.prefix + Quoted(f.quoted);
            return r;
        }
        *step.value = f.value;
    }

    TEzDateParseResult r;
    // The fields were checked one by one only; a day its month lacks, such as 30 February, is
    // caught here.
    r.date = TryEncodeDate(year, month, day);
    if (!r.date) {
        r.error = "Invalid Date " + Quoted(upper);
    }
    return r;
}

}  // namespace veltrac
