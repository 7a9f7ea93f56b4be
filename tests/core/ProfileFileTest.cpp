/*
 * Checks the ini reader and writer on text held in memory, without touching the disk. Lookups take
 * UTF-8 names, ignore case and match the single-byte names of the text; the first match wins.
 * Integers are decimal or hexadecimal, and anything else yields the caller's default. Writes
 * replace or add one line, and comparing the whole of Bytes() shows that the other lines stay as
 * they were.
 */
#include "core/ProfileFile.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

// OPTIONS NOTES appears twice, in different case, and so does "Titre 1", to show which one wins.
// Keys hold \xE9 for é, while the first comment line is UTF-8 and must pass through a write
// untouched.
const std::string kFile =
    "; réglages\r\n"
    "[Autre]\r\n"
    "Cl\xE9=garder\r\n"
    "\r\n"
    "[OPTIONS NOTES]\r\n"
    "  Couleur du Fond  =  0xFF  \r\n"
    "police de caract\xE9res=\"  Arial  \"\r\n"
    "Taille=$10\r\n"
    "Neg=-$10\r\n"
    "Grand=$FFFFFFFF\r\n"
    "Rouge=red\r\n"
    "Vide=\r\n"
    "Quote='a'\r\n"
    "Moitie=\"a\r\n"
    "; fin des options\r\n"
    "\r\n"
    "[options notes]\r\n"
    "Taille=99\r\n"
    "Seconde=oui\r\n"
    "[Titre Note]\r\n"
    "Titre 1=premier\r\n"
    "TITRE 1=second\r\n";

TEST(ProfileFile, ReadsValues) {
    const TProfileFile ini(kFile);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // A key with nothing after "=" gives an empty string, a missing key or section gives nullopt.
    // A quote without its partner stays part of the value.
    const Case cases[] = {
        {"autre", "CLÉ", "garder"},
        {"Options Notes", "couleur du fond", "0xFF"},
        {"OPTIONS NOTES", "Police de caractéres",
         "  Arial  "},  // one pair of quotes, inner blanks kept
        {"OPTIONS NOTES", "Quote", "a"},
        {"OPTIONS NOTES", "Moitie", "\"a"},
        {"OPTIONS NOTES", "Vide", ""},
        {"OPTIONS NOTES", "Seconde", std::nullopt},  // only the first of duplicate sections
        {"Titre Note", "titre 1", "premier"},        // first of duplicate keys
        {"Titre Note", "Titre 2", std::nullopt},
        {"Absente", "x", std::nullopt},
        {"OPTIONS NOTES", "; fin des options", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.Read(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST(ProfileFile, ReadsIntegers) {
    const TProfileFile ini(kFile);
    struct Case {
        const char* key;
        std::int32_t value;
    };
    // Hexadecimal fills 32 bits, so $FFFFFFFF reads as -1. The default of -7 differs from every
    // value that parses, which makes a fallback visible.
    const Case cases[] = {
        {"Couleur du Fond", 255},
        {"Taille", 16},
        {"Neg", -7},  // a sign belongs to decimal values only
        {"Grand", -1},
        {"Rouge", -7},
        {"Vide", -7},
        {"Absente", -7},
        {"Quote", -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInteger("OPTIONS NOTES", c.key, -7), c.value) << c.key;
    }
    struct Text {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Decimal text must fit a signed 32-bit integer, so 2147483648 is refused, while hexadecimal
    // may use all 32 bits: $8000000F is 2147483663, less 4294967296 gives -2147483633. A ninth
    // digit, as in $100000000, no longer fits.
    const Text texts[] = {
        {"-2147483633", -2147483633},
        {"2147483648", std::nullopt},
        {"0X1f", 31},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"$100000000", std::nullopt},
        {"+5", 5},
        {"5 ", std::nullopt},
        {"-10", -10},
        {"-0x10", std::nullopt},
        {"-$10", std::nullopt},
        {"+0x10", std::nullopt},
        {"+$10", std::nullopt},
        {"$-10", std::nullopt},
        {"$8000000F", -2147483633},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(ParseProfileInteger(t.text), t.value) << t.text;
    }
}

TEST(ProfileFile, ValuesAreCutAt2047Characters) {
    const std::string longValue(3000, 'x');
    const TProfileFile ini("[S]\r\nK=" + longValue + "\r\n");
    EXPECT_EQ(ini.Read("S", "K")->size(), 2047u);
}

TEST(ProfileFile, WritingKeepsEveryOtherLineByteForByte) {
    TProfileFile ini(kFile);
    // The name is spelt like the second header, yet the first section is the one changed. The
    // whole line is rewritten, so the blanks around the old key and value go.
    ASSERT_TRUE(ini.WriteString("options notes", "Couleur du Fond", "12"));
    // A new key follows the section's last key, ahead of its closing comment and blank line.
    ASSERT_TRUE(ini.WriteString("OPTIONS NOTES", "Nouvelle", "n"));
    ASSERT_TRUE(ini.WriteString("Titre Note", "Titre 2", "deux"));
    ASSERT_TRUE(ini.WriteString("CONFIGURATION", "Rappel d'écheance", "1"));
    ini.WriteInteger("CONFIGURATION", "Autre", -3);
    // The literal is split after \xE9 because the "c" that follows would otherwise be read as
    // another hexadecimal digit.
    const std::string want =
        "; réglages\r\n"
        "[Autre]\r\n"
        "Cl\xE9=garder\r\n"
        "\r\n"
        "[OPTIONS NOTES]\r\n"
        "Couleur du Fond=12\r\n"
        "police de caract\xE9res=\"  Arial  \"\r\n"
        "Taille=$10\r\n"
        "Neg=-$10\r\n"
        "Grand=$FFFFFFFF\r\n"
        "Rouge=red\r\n"
        "Vide=\r\n"
        "Quote='a'\r\n"
        "Moitie=\"a\r\n"
        "Nouvelle=n\r\n"
        "; fin des options\r\n"
        "\r\n"
        "[options notes]\r\n"
        "Taille=99\r\n"
        "Seconde=oui\r\n"
        "[Titre Note]\r\n"
        "Titre 1=premier\r\n"
        "TITRE 1=second\r\n"
        "Titre 2=deux\r\n"
        "[CONFIGURATION]\r\n"
        "Rappel d'\xE9"
        "cheance=1\r\n"
        "Autre=-3\r\n";
    EXPECT_EQ(ini.Bytes(), want);
}

TEST(ProfileFile, KeepsForeignLineEndsAndClosesAnOpenLastLine) {
    // Added lines end in CR LF whatever the text around them uses. "B=2" has no end, so it gets
    // one before "D=4" is added.
    TProfileFile ini(std::string("# LF file\n[S]\nA=1\n[T]\rB=2"));
    ASSERT_TRUE(ini.WriteString("S", "C", "3"));
    ASSERT_TRUE(ini.WriteString("T", "D", "4"));
    ASSERT_TRUE(ini.WriteString("U", "E", "5"));
    EXPECT_EQ(ini.Bytes(), "# LF file\n[S]\nA=1\nC=3\r\n[T]\rB=2\r\nD=4\r\n[U]\r\nE=5\r\n");
}

TEST(ProfileFile, AKeyGoesRightAfterAnEmptySectionsHeader) {
    TProfileFile ini(std::string("[S]\r\n\r\n; note\r\n[T]\r\n"));
    ASSERT_TRUE(ini.WriteString("S", "K", "v"));
    EXPECT_EQ(ini.Bytes(), "[S]\r\nK=v\r\n\r\n; note\r\n[T]\r\n");
}

TEST(ProfileFile, ValuesNeverBreakTheirLine) {
    TProfileFile ini;
    // CR and LF each become a blank, hence the two blanks after "un"; otherwise the value would
    // open a section of its own.
    ASSERT_TRUE(ini.WriteString("S", "K", "un\r\n[Piège]\nx=1"));
    EXPECT_EQ(ini.Bytes(), "[S]\r\nK=un  [Pi\xE8ge] x=1\r\n");
    EXPECT_EQ(ini.Read("Piège", "x"), std::nullopt);
}

TEST(ProfileFile, RefusesAValueTheCodePageCannotHold) {
    TProfileFile ini("[S]\r\nK=old\r\n");
    // A refused write returns false and keeps the old value, with no "?" put in.
    EXPECT_FALSE(ini.WriteString("S", "K", "\u2713"));
    EXPECT_EQ(ini.Bytes(), "[S]\r\nK=old\r\n");
}

}  // namespace
}  // namespace veltrac
