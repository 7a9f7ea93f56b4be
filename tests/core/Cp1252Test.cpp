/*
 * Checks the conversions between Windows-1252 bytes and UTF-8 in both directions. The strict
 * encoder must say which character stopped it and where, while the replacing one must always give
 * bytes, with a substitute for what the code page lacks.
 */
#include "core/Cp1252.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        // Appending byte by byte keeps the zero byte, which a C string literal would end at.
        all += static_cast<char>(b);
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    const Cp1252Encoding back = Utf8ToCp1252(utf8);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.bytes, all);
}

TEST(Cp1252, DecodesTheCodePageCharacters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    // Byte 0x81 has no character in the code page and decodes to the control code U+0081, which is
    // what lets every byte round-trip.
    const Case cases[] = {
        {0x41, "A"},        {0x80, "€"},        {0x8C, "Œ"}, {0x92, "’"}, {0x9F, "Ÿ"},
        {0x81, "\xC2\x81"}, {0xA0, "\xC2\xA0"}, {0xE9, "é"}, {0xE8, "è"}, {0xFF, "ÿ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(Cp1252, ReportsCharactersItCannotHold) {
    struct Case {
        const char* name;
        std::string utf8;
        char32_t bad;
        std::size_t offset;
    };
    // Offsets count UTF-8 bytes, not characters: "été " takes 2 + 1 + 2 + 1, so the emoji is at 6.
    // Malformed input is reported as U+FFFD at its first bad byte.
    const Case cases[] = {
        {"check mark", "ok \u2713 fin", 0x2713, 3},
        {"greek", "\u03b1", 0x03b1, 0},
        {"emoji after accents", "été \U0001F600", 0x1F600, 6},
        {"latin extended", "\u0141odz", 0x0141, 0},
        {"malformed utf-8", std::string("a\xC3"), 0xFFFD, 1},
        {"overlong utf-8", std::string("\xC0\xAF"), 0xFFFD, 0},
    };
    for (const Case& c : cases) {
        const Cp1252Encoding r = Utf8ToCp1252(c.utf8);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.badCharacter, c.bad) << c.name;
        EXPECT_EQ(r.badOffset, c.offset) << c.name;
        EXPECT_TRUE(r.bytes.empty()) << c.name;
        EXPECT_FALSE(IsCp1252Representable(c.utf8)) << c.name;
    }
    EXPECT_TRUE(IsCp1252Representable("Échéance à 5 € – «ok»"));
}

TEST(Cp1252, ReplacesWhatItCannotHoldWhenAsked) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing to replace", "Échéance à 5 €",
         "\xC9"
         "ch\xE9"
         "ance \xE0 5 \x80"},
        {"one character", "ok \u2713 fin", "ok ? fin"},
        {"each of several characters", "\u03b1\u03b2 \u03b3", "?? ?"},
        {"a four-byte character is one", "a\U0001F600b", "a?b"},
        {"each malformed byte", std::string("a\xE2\x82"), "a??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1252Replacing(c.utf8), c.bytes) << c.name;
    }
    EXPECT_EQ(Utf8ToCp1252Replacing("x\u2713", '_'), "x_");
}

}  // namespace
}  // namespace veltrac
