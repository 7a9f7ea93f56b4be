#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

// Windows-1252 on disk, UTF-8 in memory. Every one of the 256 bytes has a character (the five
// bytes the code page leaves undefined stand for the C1 controls of the same value), so any
// file decodes and encodes back byte for byte.

std::string Cp1252ToUtf8(std::string_view bytes);

// Result of encoding: the bytes, or the first character that Windows-1252 cannot hold.
struct Cp1252Encoding {
    std::string bytes;
    bool ok = true;
    char32_t badCharacter = 0;  // meaningful when !ok; U+FFFD for malformed UTF-8
    std::size_t badOffset = 0;  // byte offset of the bad character in the UTF-8 input
};

Cp1252Encoding Utf8ToCp1252(std::string_view utf8);

// The bytes of a text that must be written whatever it holds: each character Windows-1252
// cannot hold, and each byte of malformed UTF-8, becomes `replacement`; `replaced` counts
// them when given.
std::string Utf8ToCp1252Replacing(std::string_view utf8, char replacement = '?',
                                  std::size_t* replaced = nullptr);

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool IsCp1252Representable(std::string_view utf8);
bool IsCp1252Character(char32_t c);

}  // namespace veltrac
