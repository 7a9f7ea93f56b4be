/*
 * Checks the text format of Notes.not from both ends: bytes parsed into a TNoteBook, and a book
 * written back to bytes. Lines tagged N1! to N7! go to the note of that number, while other lines
 * stay only in the returned buffer and vanish at the next write. Writing goes through the notes in
 * number order, with CR LF ends and single-byte characters.
 */
#include "core/Errors.h"
#include "core/NotesFile.h"

#include "DateFixture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using test::DateFixture;
using test::TestFolder;
using Lines = std::vector<std::string>;

TEST(NotesFile, SplitsLinesAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    // In the mixed case a lone CR ends "a", the CR LF after it ends an empty line, LF ends "b",
    // the next CR ends another empty line, and "c" needs no end.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty", "", {}},
        {"one end only", "\r\n", {""}},
    };
    DateFixture f;
    for (const Case& c : cases) {
        TNoteBook book(f.dates);
        EXPECT_EQ(ParseNotesText(c.text, book), c.lines) << c.name;
    }
}

TEST(NotesFile, ReadsTaggedLinesIntoTheirNotes) {
    DateFixture f;
    TNoteBook book(f.dates);
    // Only the first tag of a line is taken off, so "N2!N5!x" puts "N5!x" in note 2. A number
    // outside 1 to 7, a leading zero or blank, a small n or a missing "!" leaves the line in no
    // note.
    const std::string text =
        "N2!deux\r\n"
        "N1!un\r\n"
        "N2!trois\r\n"
        "N3!Appeler! vite\r\n"
        "N2!N5!x\r\n"
        "N4!\r\n"
        "N8!x\r\n"
        "N0!x\r\n"
        "N01!x\r\n"
        " N1!x\r\n"
        "n1!x\r\n"
        "x\r\n"
        "\r\n"
        "N7\r\n"
        "N7!fin";
    const Lines buffer = ParseNotesText(text, book);
    EXPECT_EQ(buffer.size(), 15u);
    EXPECT_EQ(book.Note(1).Lignes, (Lines{"un"}));
    EXPECT_EQ(book.Note(2).Lignes, (Lines{"deux", "trois", "N5!x"}));
    EXPECT_EQ(book.Note(3).Lignes, (Lines{"Appeler! vite"}));
    EXPECT_EQ(book.Note(4).Lignes, (Lines{""}));
    // One empty line is content: "N4!" must survive a save, unlike a note with no line.
    EXPECT_FALSE(book.Note(4).IsEmpty());
    EXPECT_TRUE(book.Note(5).IsEmpty());
    EXPECT_TRUE(book.Note(6).IsEmpty());
    EXPECT_EQ(book.Note(7).Lignes, (Lines{"fin"}));
}

TEST(NotesFile, WritesNotesInOrderWithCrLf) {
    TestFolder dir;
    DateFixture f;
    TNoteBook book(f.dates);
    book.Note(1).Lignes = {"un"};
    // Text that looks like a tag gets the note's own tag in front, so reading it back cannot move
    // it to note 6.
    book.Note(2).Lignes = {"deux", "N6!trois", ""};
    book.Note(7).Lignes = {"été à 5 €"};
    const Lines buffer = EnregistrerNotes(book, dir.Path());
    EXPECT_EQ(buffer, (Lines{"N1!un", "N2!deux", "N2!N6!trois", "N2!", "N7!été à 5 €"}));
    EXPECT_EQ(dir.Read("Notes.not"),
              "N1!un\r\nN2!deux\r\nN2!N6!trois\r\nN2!\r\nN7!\xE9t\xE9 \xE0 5 \x80\r\n");
    EXPECT_EQ(dir.Listing(), "Notes.not");
}

TEST(NotesFile, SevenEmptyNotesGiveAnEmptyFile) {
    TestFolder dir;
    DateFixture f;
    // Old content shows that an empty book really replaces the file.
    dir.Write("Notes.not", "N1!ancien\r\n");
    EnregistrerNotes(TNoteBook(f.dates), dir.Path());
    EXPECT_EQ(dir.Read("Notes.not"), "");
}

TEST(NotesFile, ReadThenWriteReproducesTheProgramsFile) {
    TestFolder dir;
    DateFixture f;
    std::string original;
    // The 254 bytes other than CR and LF, zero included, must come back unchanged through decoding
    // and encoding.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            original += static_cast<char>(b);
        }
    }
    const std::string file = "N1!" + original + "\r\nN1!\r\nN3!N6!x!y\r\nN7!fin\r\n";
    dir.Write("Notes.not", file);
    TNoteBook book(f.dates);
    ChargerNotes(book, dir.Path());
    EXPECT_EQ(book.Note(1).Lignes.size(), 2u);
    EnregistrerNotes(book, dir.Path());
    EXPECT_EQ(dir.Read("Notes.not"), file);
}

TEST(NotesFile, HandWrittenFileIsBroughtToTheProgramsForm) {
    TestFolder dir;
    DateFixture f;
    dir.Write("Notes.not", "N2!deux\nN1!un\rN2!trois\nbruit\n");
    TNoteBook book(f.dates);
    ChargerNotes(book, dir.Path());
    EnregistrerNotes(book, dir.Path());
    EXPECT_EQ(dir.Read("Notes.not"), "N1!un\r\nN2!deux\r\nN2!trois\r\n");
}

TEST(NotesFile, EmptyFileGivesSevenEmptyNotes) {
    TestFolder dir;
    DateFixture f;
    dir.Write("Notes.not", "");
    TNoteBook book(f.dates);
    EXPECT_TRUE(ChargerNotes(book, dir.Path()).empty());
    for (const TNoteSlot& slot : book.Notes) {
        EXPECT_TRUE(slot.IsEmpty());
    }
}

TEST(NotesFile, ACharacterTheCodePageCannotHoldFailsTheSave) {
    TestFolder dir;
    DateFixture f;
    dir.Write("Notes.not", "N1!avant\r\n");
    TNoteBook book(f.dates);
    // Here the save throws before Notes.not changes and leaves no temporary file; SauveConfig
    // writes "?" for such characters instead.
    book.Note(1).Lignes = {"coche \u2713"};
    try {
        EnregistrerNotes(book, dir.Path());
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "Erreur d'écriture dans le flux");
    }
    EXPECT_EQ(dir.Read("Notes.not"), "N1!avant\r\n");
    EXPECT_EQ(dir.Listing(), "Notes.not");
}

}  // namespace
}  // namespace veltrac
