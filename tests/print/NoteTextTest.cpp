/*
 * Builds notes in a fixture book, has them composed into lines of text and compares the result
 * with lists written out by hand. Slot makes one note and Join strings several line lists into
 * one, so an expected text reads block by block. The single-note tests check one block in various
 * slots, and the whole-book tests check the order and the separators between blocks.
 */
#include "print/model/NoteText.h"

#include "DateFixture.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using Lines = std::vector<std::string>;
using test::BookFixture;

// The parentheses pick the count-and-character constructor; braces would build a two-character
// string from the codes 40 and '*'.
const std::string kStars(40, '*');

Lines Join(std::initializer_list<Lines> parts) {
    Lines lines;
    for (const Lines& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

TNoteSlot Slot(std::string titre, std::string echeance, Lines lignes) {
    TNoteSlot slot;
    slot.Titre = std::move(titre);
    slot.Echeance = std::move(echeance);
    slot.Lignes = std::move(lignes);
    return slot;
}

TEST(NoteText, PrefixesAndSeparatorAreTheProgramsOwnBytes) {
    // The literal for the date prefix is split after \xA9 because the following "c" is a
    // hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(std::string(kPrefixeTitre), "Notes : ");
    // 18 characters, the é taking two bytes in UTF-8.
    EXPECT_EQ(std::string(kPrefixeEcheance),
              "Date d'\xC3\xA9"
              "cheance : ");
    EXPECT_EQ(std::string(kSeparateurNotes), kStars);
}

TEST(NoteText, SevenEmptyNotesGiveTwentySevenLines) {
    BookFixture f;
    // Seven blocks of three lines plus six separators make 21 + 6 = 27.
    const Lines block = {"Notes : ", "Date d'écheance : ", ""};
    const Lines separator = {kStars};
    const Lines expected = Join({block, separator, block, separator, block, separator, block,
                                 separator, block, separator, block, separator, block});
    const Lines lines = ComposerToutesNotes(f.book);
    EXPECT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines, expected);
}

TEST(NoteText, OneNoteBlock) {
    struct Case {
        const char* name;
        TNoteSlot slot;
        Lines expected;
    };
    const Case cases[] = {
        {"title, date and one body line",
         Slot("T", "D", {"B"}),
         {"Notes : T", "Date d'écheance : D", "", "B"}},
        {"empty title leaves the prefix alone",
         Slot("", "14/02/2003", {"B"}),
         {"Notes : ", "Date d'écheance : 14/02/2003", "", "B"}},
        {"empty body gives the three fixed lines",
         Slot("Courses", "", {}),
         {"Notes : Courses", "Date d'écheance : ", ""}},
        {"body lines kept as displayed, empty ones and blanks included",
         Slot("Titre de plus de douze", "1/2/03", {"  retrait", "", "N1!fin "}),
         {"Notes : Titre de plus de douze", "Date d'écheance : 1/2/03", "", "  retrait", "",
          "N1!fin "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First, middle and last slot, since an indexing slip may show only at one end.
        for (int slot : {1, 4, 7}) {
            BookFixture f;
            // Every slot gets other text first, so a line taken from a neighbouring note would
            // show up in the result.
            for (int other = 1; other <= 7; ++other) {
                f.Note(other) = Slot("autre", "01/01/2001", {"autre ligne"});
            }
            f.Note(slot) = c.slot;
            EXPECT_EQ(ComposerNote(f.book, slot), c.expected) << "slot " << slot;
        }
    }
}

TEST(NoteText, AllNotesInSlotOrderWithSeparatorsBetweenBlocksOnly) {
    BookFixture f;
    f.Note(1) = Slot("Un", "01/01/2003", {"a1", "a2"});
    f.Note(2) = Slot("Deux", "02/02/2003", {});
    f.Note(7) = Slot("Sept", "07/07/2003", {"z"});
    // Slots 3 to 6 stay untouched and still print their three fixed lines.
    const Lines emptyBlock = {"Notes : ", "Date d'écheance : ", ""};
    const Lines expected = Join({
        {"Notes : Un", "Date d'écheance : 01/01/2003", "", "a1", "a2"},
        {kStars},
        {"Notes : Deux", "Date d'écheance : 02/02/2003", ""},
        {kStars},
        emptyBlock,
        {kStars},
        emptyBlock,
        {kStars},
        emptyBlock,
        {kStars},
        emptyBlock,
        {kStars},
        {"Notes : Sept", "Date d'écheance : 07/07/2003", "", "z"},
    });
    EXPECT_EQ(ComposerToutesNotes(f.book), expected);
}

}  // namespace
}  // namespace veltrac
