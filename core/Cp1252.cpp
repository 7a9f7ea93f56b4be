/*
 * Converts text between UTF-8 and Windows-1252 in both directions. Both directions and the
 * representability check copy or skip runs of ASCII bytes whole and go character by character only
 * for the rest, using kHigh for bytes 0x80 to 0x9F. The two encoders differ in what they do with a
 * character that has no byte: one stops and reports it, the other writes a replacement and goes
 * on.
 */
#include "core/Cp1252.h"

#include "core/Utf8.h"

#include <array>

namespace veltrac {

namespace {

// Characters of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Stops at the three-byte form because the largest character it is given is U+2122, from kHigh.
// U+20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Inverse of the decoding table. U+20AC is found at index 0 and gives byte 0x80. U+0081 is found
// at index 1 and gives 0x81, but U+0080 is not in the table and gives nullopt, as does U+FFFD.
std::optional<unsigned char> ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// The end of the run of ASCII bytes from `pos`: the same in UTF-8 and in the code page, so
// copied as they are (notes are mostly ASCII, and a book may hold megabytes).
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // take them for ASCII.
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
        ++pos;
    }
    return pos;
}

}  // namespace

bool IsCp1252Character(char32_t c) {
    return ByteOf(c).has_value();
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const std::size_t ascii = AsciiRunEnd(bytes, pos);
        out.append(bytes.substr(pos, ascii - pos));
        if (ascii == bytes.size()) {
            break;
        }
        // The loop's own ++pos then steps over this one high byte, so the next run starts right
        // after it.
        pos = ascii;
        const auto b = static_cast<unsigned char>(bytes[pos]);
        // The run ended here, so b is at least 0x80 and the index stays within 0 to 31. From 0xA0
        // up the byte value is the character itself.
        AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
    }
    return out;
}

Cp1252Encoding Utf8ToCp1252(std::string_view utf8) {
    Cp1252Encoding result;
    result.bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const std::size_t ascii = AsciiRunEnd(utf8, pos); ascii > pos) {
            result.bytes.append(utf8.substr(pos, ascii - pos));
            pos = ascii;
            continue;
        }
        const TUtf8Char c = DecodeUtf8(utf8, pos);
        const auto byte = ByteOf(c.value);
        if (!byte) {
            result.ok = false;
            result.badCharacter = c.value;
            result.badOffset = pos;
            // Drops what was encoded so far, so a failed result carries no partial text that could
            // be written by mistake.
            result.bytes.clear();
            return result;
        }
        result.bytes += static_cast<char>(*byte);
        // The position moves by the length of the UTF-8 sequence while the output grows by one
        // byte, so the reserved size is enough.
        pos += c.length;
    }
    return result;
}

std::string Utf8ToCp1252Replacing(std::string_view utf8, char replacement, std::size_t* replaced) {
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const std::size_t ascii = AsciiRunEnd(utf8, pos); ascii > pos) {
            bytes.append(utf8.substr(pos, ascii - pos));
            pos = ascii;
            continue;
        }
        const TUtf8Char c = DecodeUtf8(utf8, pos);
        const auto byte = ByteOf(c.value);
        // A character without a byte still yields exactly one output byte, so the loop cannot
        // fail.
        if (!byte) {
            ++count;
        }
        bytes += byte ? static_cast<char>(*byte) : replacement;
        pos += c.length;
    }
    if (replaced != nullptr) {
        *replaced = count;
    }
    return bytes;
}

bool IsCp1252Representable(std::string_view utf8) {
    // Asked of every text at every save: a scan, nothing built.
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Returns false at the first character without a byte; an empty text passes.
        if (const std::size_t ascii = AsciiRunEnd(utf8, pos); ascii > pos) {
            pos = ascii;
            continue;
        }
        const TUtf8Char c = DecodeUtf8(utf8, pos);
        if (!ByteOf(c.value)) {
            return false;
        }
        pos += c.length;
    }
    return true;
}

}  // namespace veltrac
