/*
 * Edits INI text held as a list of lines, each with its own line ending, so that one value can
 * change while the other lines go back out as they were. A lookup finds the range of a section,
 * then a key within it, by scanning the lines each time; there is no index to keep in step with
 * insertions. The lines stay in Windows-1252: names are encoded before they are compared, and
 * values are decoded only when they are returned. Integers are stored as text and go through
 * ParseProfileInteger on the way out.
 */
#include "core/ProfileFile.h"

#include "core/Blanks.h"
#include "core/Cp1252.h"
#include "core/TextLines.h"

namespace veltrac {

namespace {

// Case folding of Windows-1252 letters: ASCII, the Latin-1 capitals and the four capitals of
// the 0x80 row.
unsigned char Fold(unsigned char c) {
    // 0xD7 is the multiplication sign; adding 0x20 would turn it into 0xF7, the division sign, and
    // make the two compare equal.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
        // These capitals lie 0x10 below their small letters, not 0x20: 0x8A folds to 0x9A.
        case 0x8A:
        case 0x8C:
        case 0x8E:
            return static_cast<unsigned char>(c + 0x10);
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different lengths cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Lenient on the closing bracket: "[Abc" and "[ Abc ] x" both give "Abc". "[]" gives an empty
// name, which is still a header and so ends the section before it.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() != '[') {
        return std::nullopt;
    }
    std::string_view inner = t.substr(1);
    if (const auto close = inner.find(']'); close != std::string_view::npos) {
        inner = inner.substr(0, close);
    }
    return TrimBlanks(inner);
}

// Views into the line that was parsed: they must not be used once that line's text changes.
struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> KeyLine(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';') {
        return std::nullopt;
    }
    // Only the first "=" separates: "a=b=c" is key "a" with value "b=c".
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return Entry{TrimBlanks(t.substr(0, eq)), TrimBlanks(t.substr(eq + 1))};
}

// Ignores whether every character could be encoded, which serves for lookups; WriteString checks
// that itself before it changes a line.
std::string Encode(std::string_view utf8) {
    return Utf8ToCp1252(utf8).bytes;
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    std::string_view s = text;
    bool negative = false;
    bool hex = false;
    // A sign belongs to the decimal form only: a hexadecimal value starts with its prefix, so
    // "-$FF" and "-0xFF" are no integers alike.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hex = true;
        s.remove_prefix(2);
    } else if (!s.empty() && s.front() == '$') {
        hex = true;
        s.remove_prefix(1);
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches "", "$", "+" and "-". A bare "0x" keeps its prefix, as it is too short for the test
    // above, and fails at the "x" instead.
    if (s.empty()) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (const char c : s) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so v is below 2^32 before the next multiplication and cannot
        // overflow its 64 bits, however long the text.
        if (v > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
    }
    if (hex) {
        // Eight hexadecimal digits fill the 32 bits: $80000000 and above read as negative.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    // v may still be as large as 0xFFFFFFFF, so the sign is applied in 64 bits: "-2147483648" is
    // accepted and "2147483648" refused.
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(signedValue);
}

TProfileFile::TProfileFile(std::string_view bytes) : lines_(SplitTextLines(bytes)) {}

std::optional<TProfileFile::SectionRange> TProfileFile::FindSection(std::string_view name) const {
    const std::string wanted = Encode(name);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto found = SectionName(lines_[i].text);
        if (found && SameName(*found, wanted)) {
            std::size_t end = i + 1;
            // Any header ends the range, even one that repeats the same name, so the keys under a
            // repeated section are not found.
            while (end < lines_.size() && !SectionName(lines_[end].text)) {
                ++end;
            }
            return SectionRange{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> TProfileFile::FindKey(const SectionRange& range,
                                                 std::string_view key) const {
    const std::string wanted = Encode(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto entry = KeyLine(lines_[i].text);
        if (entry && SameName(entry->key, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TProfileFile::Read(std::string_view section,
                                              std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto at = FindKey(*range, key);
    if (!at) {
        return std::nullopt;
    }
    // FindKey returned this index because KeyLine accepted the line, so there is a value to
    // dereference.
    std::string_view value = KeyLine(lines_[*at].text)->value;
    // Blanks inside the quotation marks are kept, as trimming came first. A lone mark or an
    // unmatched pair stays part of the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // Cut before decoding, while one byte is one character; a cut in the UTF-8 text could split a
    // character.
    if (value.size() > kMaxValueLength) {
        value = value.substr(0, kMaxValueLength);
    }
    return Cp1252ToUtf8(value);
}

std::string TProfileFile::ReadString(std::string_view section, std::string_view key,
                                     const std::string& fallback) const {
    auto value = Read(section, key);
    return value ? std::move(*value) : fallback;
}

std::int32_t TProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                       std::int32_t fallback) const {
    const auto value = Read(section, key);
    if (!value) {
        return fallback;
    }
    return ParseProfileInteger(*value).value_or(fallback);
}

bool TProfileFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
    std::string flat(value);
    for (char& c : flat) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const auto encodedValue = Utf8ToCp1252(flat);
    const auto encodedKey = Utf8ToCp1252(key);
    const auto encodedSection = Utf8ToCp1252(section);
    // All three are checked before lines_ is touched, so a refused write leaves no half-made
    // section behind.
    if (!encodedValue.ok || !encodedKey.ok || !encodedSection.ok) {
        return false;
    }
    const std::string entry = encodedKey.bytes + "=" + encodedValue.bytes;

    if (const auto range = FindSection(section)) {
        if (const auto at = FindKey(*range, key)) {
            // Only the text changes, the line keeps its ending. The key takes the caller's
            // spelling, and blanks around the "=" go.
            lines_[*at].text = entry;
            return true;
        }
        // After the last entry of the section, so that comments and blank lines that follow
        // it stay where they are.
        std::size_t insertAt = range->header + 1;
        // With the header at 4, entries at 5 and 6 and a blank line at 7, insertAt ends at 7. A
        // section without entries gets the new line right below its header.
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            const std::string_view t = TrimBlanks(lines_[i].text);
            if (!t.empty() && t.front() != ';') {
                insertAt = i + 1;
            }
        }
        // The last line of a file may have no ending; the new entry would then run on from it.
        if (lines_[insertAt - 1].end.empty()) {
            lines_[insertAt - 1].end = "\r\n";
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      TTextLine{entry, "\r\n"});
        return true;
    }
    if (!lines_.empty() && lines_.back().end.empty()) {
        lines_.back().end = "\r\n";
    }
    lines_.push_back(TTextLine{"[" + encodedSection.bytes + "]", "\r\n"});
    lines_.push_back(TTextLine{entry, "\r\n"});
    return true;
}

void TProfileFile::WriteInteger(std::string_view section, std::string_view key,
                                std::int32_t value) {
    // The result can be ignored for the value, as digits and a minus sign always encode.
    WriteString(section, key, std::to_string(value));
}

std::string TProfileFile::Bytes() const {
    std::string out;
    for (const TTextLine& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace veltrac
