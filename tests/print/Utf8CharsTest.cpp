/*
 * Checks where each character of a UTF-8 string ends, as byte offsets just past it, for plain,
 * combined and malformed text.
 */
#include "print/model/Utf8Chars.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

TEST(Utf8Chars, CharacterEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> ends;
    };
    // The joiner sequence is 4 + 3 + 4 bytes, so its one end is 11 and the full stop ends at 12.
    // Bytes that form no valid sequence count as one character each: the encoded surrogate gives
    // 1, 2, 3.
    const Case cases[] = {
        {"empty", "", {}},
        {"ASCII", "abc", {1, 2, 3}},
        {"two-byte letter", "a\xC3\xA9z", {1, 3, 4}},
        {"three-byte euro sign", "\xE2\x82\xAC!", {3, 4}},
        {"four-byte emoji", "\xF0\x9F\x98\x80x", {4, 5}},
        {"combining accent joins its letter",
         "e\xCC\x81"
         "a",
         {3, 4}},
        {"joiner sequence is one character",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB.",
         {11, 12}},
        {"stray continuation byte",
         "\x80"
         "a",
         {1, 2}},
        {"truncated sequence at the end", "a\xC3", {1, 2}},
        {"lead byte followed by ASCII",
         "\xC3"
         "a",
         {1, 2}},
        {"overlong encoding", "\xC0\x80", {1, 2}},
        {"encoded surrogate", "\xED\xA0\x80", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterEnds(c.text), c.ends) << c.name;
    }
}

}  // namespace
}  // namespace veltrac
