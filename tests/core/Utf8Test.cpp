/*
 * Checks DecodeUtf8, which reads one character at a given byte position and returns its value and
 * the number of bytes used. One test covers single sequences, valid and malformed; the other walks
 * a mixed text by adding each length to the position.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrac {
namespace {

TEST(Utf8, DecodesOneCharacter) {
    struct Case {
        const char* name;
        std::string text;
        char32_t value;
        std::size_t length;
    };
    const char32_t bad = kReplacementCharacter;
    // Malformed input gives the replacement character with length 1, however long the sequence
    // claimed to be. A genuine U+FFFD has the same value but length 3, so only the length tells
    // them apart.
    const Case cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"a real replacement character", "\xEF\xBF\xBD", bad, 3},
        {"stray continuation byte", "\x80", bad, 1},
        {"overlong two-byte form", "\xC0\xAF", bad, 1},
        {"overlong three-byte form", "\xE0\x80\xAF", bad, 1},
        {"surrogate", "\xED\xA0\x80", bad, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", bad, 1},
        {"lead byte that starts nothing", "\xF5\x80\x80\x80", bad, 1},
        {"sequence cut short by the end", "\xE2\x82", bad, 1},
        {"sequence cut short by ASCII",
         "\xC3"
         "A",
         bad, 1},
    };
    for (const Case& c : cases) {
        const TUtf8Char got = DecodeUtf8(c.text, 0);
        EXPECT_EQ(got.value, c.value) << c.name;
        EXPECT_EQ(got.length, c.length) << c.name;
    }
}

TEST(Utf8, ReadsAnyTextToItsEnd) {
    // Malformed bytes are read one at a time, and what follows them is read as usual.
    const std::string text =
        "a\xE2\x82\xAC\xE2\x82"
        "b\xFF\xC3\xA9";
    std::vector<char32_t> values;
    // Ends only because each length is at least 1. The cut-off E2 82 yields two replacements, then
    // b is read normally: 10 bytes give 7 values.
    for (std::size_t pos = 0; pos < text.size();) {
        const TUtf8Char c = DecodeUtf8(text, pos);
        values.push_back(c.value);
        pos += c.length;
    }
    const char32_t bad = kReplacementCharacter;
    EXPECT_EQ(values, (std::vector<char32_t>{U'a', 0x20AC, bad, bad, U'b', bad, 0xE9}));
}

}  // namespace
}  // namespace veltrac
