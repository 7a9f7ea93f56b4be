/*
 * Runs a notebook through its start values, the choice of a reminder delay, the clearing of notes
 * and the update of past due dates. Each test builds its own book on a date fixture, sets fields
 * by hand, calls one operation and then reads the fields back. Two dates matter and must not be
 * mixed up: clearing counts from the fixture's today, while NormaliserEcheances compares with the
 * text in Datejour. Notes are numbered from 1, but the print titles sit in an array that starts at
 * 0.
 */
#include "core/Errors.h"
#include "core/NoteBook.h"

#include "DateFixture.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using test::DateFixture;

TEST(NoteBook, InitialValues) {
    DateFixture f;
    const TNoteBook book(f.dates);
    EXPECT_EQ(book.Datejour, "");
    EXPECT_EQ(book.Edval, "");
    EXPECT_EQ(book.RappelIndex, -1);
    EXPECT_EQ(book.CouleurFond, -2147483633);
    EXPECT_EQ(book.PoliceNom, "MS Sans Serif");
    EXPECT_EQ(book.PoliceCouleur, -2147483640);
    EXPECT_EQ(book.PoliceTaille, 8);
    EXPECT_EQ(book.LibelleRappel, "Rappel d'écheance : ");
    for (int k = 1; k <= kNoteCount; ++k) {
        // The starting captions have a blank before the number ("Note 1"), unlike the titles that
        // clearing writes ("Note1"). EffacerToutesNotes below relies on this difference to tell an
        // old caption from a copied one.
        EXPECT_EQ(book.TitresImpression[k - 1], "Note " + std::to_string(k));
        EXPECT_EQ(book.Note(k).Titre, "");
        EXPECT_EQ(book.Note(k).Echeance, "");
        EXPECT_TRUE(book.Note(k).IsEmpty());
        EXPECT_EQ(book.Note(k).JoursRestants, "");
        EXPECT_FALSE(book.Note(k).Surligne);
    }
}

TEST(NoteBook, ChoisirRappel) {
    DateFixture f;
    struct Case {
        int index;
        int wantIndex;
        const char* edval;
        const char* libelle;
    };
    // Positions 0 to 4 stand for 1, 2, 5, 15 and 30 days, and the label turns singular for 1. A
    // position just outside, -1 or 5, ends as index -1 and leaves both Edval and the label as they
    // were.
    const Case cases[] = {
        {0, 0, "1", " Rappel d'écheance 1 jour avant"},
        {1, 1, "2", " Rappel d'écheance 2 jours avant"},
        {2, 2, "5", " Rappel d'écheance 5 jours avant"},
        {3, 3, "15", " Rappel d'écheance 15 jours avant"},
        {4, 4, "30", " Rappel d'écheance 30 jours avant"},
        {-1, -1, "7", "Rappel d'écheance : "},
        {5, -1, "7", "Rappel d'écheance : "},
    };
    for (const Case& c : cases) {
        TNoteBook book(f.dates);
        // A value that no position yields, so an Edval left alone can be told from one that was
        // written.
        book.Edval = "7";
        book.ChoisirRappel(c.index);
        EXPECT_EQ(book.RappelIndex, c.wantIndex) << c.index;
        EXPECT_EQ(book.Edval, c.edval) << c.index;
        EXPECT_EQ(book.LibelleRappel, c.libelle) << c.index;
    }
}

TEST(NoteBook, EffacerNoteDatesThirtyOneDaysAhead) {
    DateFixture f(2003, 3, 10);
    TNoteBook book(f.dates);
    // The "-68" agrees with the old due date: 1 January to 10 March 2003 is 30 + 28 + 10 days. It
    // stays after the clearing, although the new date lies ahead.
    book.Note(4) = TNoteSlot{"Courses", "01/01/2003", {"pain", "lait"}, "-68", true};
    // A neighbour with text, to show that clearing note 4 touches no line of note 5.
    book.Note(5).Lignes = {"reste"};
    book.EffacerNote(4);
    EXPECT_EQ(book.Note(4).Titre, "Note4");
    EXPECT_EQ(book.Note(4).Echeance, "10/04/2003");
    EXPECT_TRUE(book.Note(4).IsEmpty());
    EXPECT_EQ(book.Note(4).JoursRestants, "-68");  // derived fields wait for the next evaluation
    EXPECT_TRUE(book.Note(4).Surligne);
    EXPECT_EQ(book.Note(5).Lignes, std::vector<std::string>{"reste"});
}

TEST(NoteBook, EffacerToutesNotes) {
    DateFixture f(2003, 12, 31);
    TNoteBook book(f.dates);
    for (int k = 1; k <= kNoteCount; ++k) {
        // The highlight alternates, so a clearing that set every flag to the same value would fail
        // for some of the notes.
        book.Note(k) = TNoteSlot{"T", "01/01/2000", {"x"}, "3", k % 2 == 0};
    }
    book.EffacerToutesNotes();
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).Titre, "Note" + std::to_string(k));
        // 31 December plus 31 days crosses into the next year.
        EXPECT_EQ(book.Note(k).Echeance, "31/01/2004");
        EXPECT_TRUE(book.Note(k).IsEmpty());
        EXPECT_EQ(book.Note(k).Surligne, k % 2 == 0);
    }
    EXPECT_EQ(book.TitresImpression[0], "Note 1");  // captions copy only when asked
    book.ActualiserTitresImpression();
    EXPECT_EQ(book.TitresImpression[6], "Note7");
}

// Notes 1..7 as (lines?, date); Datejour 10/03/2003.
TEST(NoteBook, NormaliserEcheances) {
    DateFixture f(2003, 3, 20);  // today plays no part: only Datejour counts
    TNoteBook book(f.dates);
    book.Datejour = "10/03/2003";
    const std::vector<std::vector<std::string>> lines = {{}, {}, {"texte"}, {""}, {}, {}, {}};
    // Read by position with the lines above. "1/3/3" is 1 March 2003, so dates are compared as
    // days and not as text.
    const char* dates[] = {"09/03/2003", "10/03/2003", "01/01/2003", "01/01/2003",
                           "15/03/2003", "1/3/3",      "10/03/2002"};
    for (int k = 1; k <= kNoteCount; ++k) {
        book.Note(k).Lignes = lines[k - 1];
        book.Note(k).Echeance = dates[k - 1];
        book.Note(k).Titre = "t" + std::to_string(k);
    }
    book.NormaliserEcheances();
    const char* want[] = {
        "10/03/2003",  // empty, one day earlier: takes Datejour
        "10/03/2003",  // empty, same day: kept (strictly earlier only)
        "01/01/2003",  // has text: keeps its past date
        "01/01/2003",  // one empty line is not empty
        "15/03/2003",  // later
        "10/03/2003",  // another spelling of an earlier date, replaced by the Datejour text
        "10/03/2003",
    };
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).Echeance, want[k - 1]) << k;
        EXPECT_EQ(book.Note(k).Titre, "t" + std::to_string(k));
    }
}

// The text " 5/3/3" means 5 March 2003. Note 2, dated the 4th, is earlier and receives that text
// with its blank and short year, while the notes dated the 10th are later and keep theirs.
TEST(NoteBook, NormaliserEcheancesCopiesTheDatejourTextAsItIs) {
    DateFixture f;
    TNoteBook book(f.dates);
    book.Datejour = " 5/3/3";
    for (int k = 1; k <= kNoteCount; ++k) {
        book.Note(k).Echeance = "10/03/2003";
    }
    book.Note(2).Echeance = "04/03/2003";
    book.NormaliserEcheances();
    EXPECT_EQ(book.Note(2).Echeance, " 5/3/3");
    EXPECT_EQ(book.Note(1).Echeance, "10/03/2003");
}

TEST(NoteBook, NormaliserEcheancesChangesNothingOnTheFirstBadText) {
    DateFixture f;
    struct Case {
        const char* name;
        const char* datejour;
        int badNote;  // 0: none among the notes
        const char* badText;
        const char* message;
    };
    // The expected message shows the order of the checks: Datejour comes before the notes, since
    // '32/01/2003' is reported rather than 'x', and the notes are then read upwards.
    const Case cases[] = {
        {"empty Datejour", "", 3, "", "'' n'est pas une date correcte"},
        {"bad Datejour first", "32/01/2003", 2, "x", "'32/01/2003' n'est pas une date correcte"},
        {"note 3 before note 6", "10/03/2003", 3, "bad", "'bad' n'est pas une date correcte"},
        {"empty date of note 7", "10/03/2003", 7, "", "'' n'est pas une date correcte"},
    };
    for (const Case& c : cases) {
        TNoteBook book(f.dates);
        book.Datejour = c.datejour;
        for (int k = 1; k <= kNoteCount; ++k) {
            book.Note(k).Echeance = "01/01/2000";  // empty and past: would change
        }
        book.Note(c.badNote).Echeance = c.badText;
        // With two bad notes, the error must name the lower one.
        if (c.badNote == 3) {
            book.Note(6).Echeance = "also bad";
        }
        try {
            book.NormaliserEcheances();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // Note 1 has a valid past date and comes before the bad note, so it would already have
        // changed if dates were replaced while the others were still being read.
        EXPECT_EQ(book.Note(1).Echeance, "01/01/2000") << c.name;
    }
}

}  // namespace
}  // namespace veltrac
