#pragma once

#include <cstddef>
#include <string_view>

namespace veltrac {

// Texts are UTF-8 in memory; this is the one reader of their characters.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from a UTF-8 text.
struct TUtf8Char {
    char32_t value;      // kReplacementCharacter where the bytes are not well-formed UTF-8
    std::size_t length;  // the bytes it takes, at least 1
};

// Reads the character that starts at byte `pos` (before the end of the text). A byte that
// does not start a well-formed sequence (a stray continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF, a sequence cut short) reads as kReplacementCharacter of
// length 1: reading goes on at the next byte, so any text can be read to its end.
TUtf8Char DecodeUtf8(std::string_view text, std::size_t pos);

}  // namespace veltrac
