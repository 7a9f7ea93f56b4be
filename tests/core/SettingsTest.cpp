/*
 * Drives LitConfig, SauveConfig and LitConfigOrFirstStart over a scratch folder holding
 * Veltrac.ini and Notes.not. Loading tests write the files, read them into a TNoteBook and check
 * its fields; saving tests fill a book, save it, then inspect the files or load them into a second
 * book. LitConfig reads the settings before the notes, and needs only the notes file to exist. On
 * disk é is the single byte E9.
 */
#include "core/Errors.h"
#include "core/Settings.h"

#include "DateFixture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using test::DateFixture;
using test::TestFolder;

class SettingsTest : public ::testing::Test {
protected:
    TestFolder dir;
    DateFixture f;
    // Must stay below f: members are built in declaration order and the book takes f.dates.
    TNoteBook book{f.dates};
};

TEST_F(SettingsTest, MissingSettingsFileGivesTheDefaults) {
    // The notes file has to exist, since LitConfig throws EFileError without it. The N1! prefix
    // sends the rest of the line, "un", to note 1.
    dir.Write("Notes.not", "N1!un\r\n");
    LitConfig(book, dir.Path());
    EXPECT_EQ(book.Datejour, "");
    EXPECT_EQ(book.Edval, "2");
    EXPECT_EQ(book.RappelIndex, 1);
    EXPECT_EQ(book.LibelleRappel, " Rappel d'écheance 2 jours avant");
    EXPECT_EQ(book.CouleurFond, clBtnFace);
    EXPECT_EQ(book.PoliceNom, "MS Sans Serif");
    EXPECT_EQ(book.PoliceCouleur, clWindowText);
    EXPECT_EQ(book.PoliceTaille, 8);
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).Titre, "");
        EXPECT_EQ(book.Note(k).Echeance, "");
        EXPECT_EQ(book.TitresImpression[k - 1], "");
    }
    EXPECT_EQ(book.Note(1).Lignes, std::vector<std::string>{"un"});
}

// A rappel naming a known choice wins over ValeurEcheance: 2 gives a lead of 5 days although the
// file says 7. With 9 or -1 no choice matches, so the index becomes -1, the stored 7 stays in
// Edval and the label loses its day count. Saving then writes choice 1, not -1.
TEST_F(SettingsTest, StoredChoiceOverridesTheStoredLead) {
    struct Case {
        int rappel;
        const char* edval;
        int index;
        const char* libelle;
        const char* savedValeur;
        const char* savedRappel;
    };
    // The literals are split after \xE9 because a hex escape takes every hex digit that follows,
    // and the c of cheance is one.
    const Case cases[] = {
        {2, "5", 2, " Rappel d'écheance 5 jours avant", "ValeurEcheance=5\r\n",
         "Rappel d'\xE9"
         "cheance=2\r\n"},
        {9, "7", -1, "Rappel d'écheance : ", "ValeurEcheance=7\r\n",
         "Rappel d'\xE9"
         "cheance=1\r\n"},
        {-1, "7", -1, "Rappel d'écheance : ", "ValeurEcheance=7\r\n",
         "Rappel d'\xE9"
         "cheance=1\r\n"},
    };
    for (const Case& c : cases) {
        TNoteBook b(f.dates);
        // Both files are rewritten on each pass because SauveConfig replaced them at the end of
        // the previous one.
        dir.Write("Notes.not", "");
        dir.Write("Veltrac.ini",
                  "[Valeur Notes]\r\nValeurEcheance=7\r\n[CONFIGURATION]\r\nRappel d'\xE9"
                  "cheance=" +
                      std::to_string(c.rappel) + "\r\n");
        LitConfig(b, dir.Path());
        EXPECT_EQ(b.Edval, c.edval) << c.rappel;
        EXPECT_EQ(b.RappelIndex, c.index) << c.rappel;
        EXPECT_EQ(b.LibelleRappel, c.libelle) << c.rappel;
        SauveConfig(b, dir.Path());
        const std::string saved = dir.Read("Veltrac.ini");
        EXPECT_NE(saved.find(c.savedValeur), std::string::npos) << c.rappel;
        EXPECT_NE(saved.find(c.savedRappel), std::string::npos) << c.rappel;
    }
}

TEST_F(SettingsTest, ReadsEveryKey) {
    dir.Write("Notes.not", "");
    // Colours are accepted in both hex forms, 0xFF giving 255 and $FF00 giving 0xFF00. Blanks
    // around a title are dropped, and a pair of quotes with nothing between them reads as an empty
    // title.
    dir.Write(
        "Veltrac.ini",
        "[date du jour]\r\nDatejour=13/02/2003\r\n"
        "[OPTIONS NOTES]\r\nCouleur du Fond=0xFF\r\nPolice de caract\xE9res=Arial\r\n"
        "Couleur de la Police de caract\xE9res=$FF00\r\nTaille de la Police de caract\xE9res=12\r\n"
        "[Echeance Note]\r\nDatN1=20/02/2003\r\nDatN7=pas une date\r\n"
        "[Titre Note]\r\nTitre 1=  Courses  \r\nTitre 3=Une vingtaine de car\r\nTitre 7=\"\"\r\n");
    book.CouleurFond = 1234;
    LitConfig(book, dir.Path());
    EXPECT_EQ(book.Datejour, "13/02/2003");
    EXPECT_EQ(book.CouleurFond, 255);
    EXPECT_EQ(book.PoliceNom, "Arial");
    EXPECT_EQ(book.PoliceCouleur, 0xFF00);
    EXPECT_EQ(book.PoliceTaille, 12);
    EXPECT_EQ(book.Note(1).Echeance, "20/02/2003");
    EXPECT_EQ(book.Note(7).Echeance, "pas une date");  // stored without validation
    EXPECT_EQ(book.Note(1).Titre, "Courses");
    EXPECT_EQ(book.Note(3).Titre, "Une vingtaine de car");  // 20 characters, not cut
    EXPECT_EQ(book.Note(7).Titre, "");
    EXPECT_EQ(book.TitresImpression[0], "Courses");
    EXPECT_EQ(book.TitresImpression[2], "Une vingtaine de car");
}

TEST_F(SettingsTest, NonIntegerValuesFallBackToTheirDefaults) {
    dir.Write("Notes.not", "");
    dir.Write(
        "Veltrac.ini",
        "[OPTIONS NOTES]\r\nCouleur du Fond=red\r\nTaille de la Police de caract\xE9res=\r\n");
    book.CouleurFond = 1234;
    // Unlike the colour, the size does not keep what the book holds: its key is present but empty,
    // so the 20 gives way to the fixed 8.
    book.PoliceTaille = 20;
    LitConfig(book, dir.Path());
    EXPECT_EQ(book.CouleurFond, 1234);  // the colour's default is the colour it holds
    EXPECT_EQ(book.PoliceTaille, 8);
}

TEST_F(SettingsTest, TitleWithBlanksComesBackWithoutThem) {
    book.Datejour = "14/02/2003";
    book.Note(2).Titre = "  rendez-vous ";
    SauveConfig(book, dir.Path());
    TNoteBook again(f.dates);
    LitConfig(again, dir.Path());
    EXPECT_EQ(again.Note(2).Titre, "rendez-vous");
}

// Saving edits the settings file in place: the leading foreign text stays byte for byte, the Titre
// 1 line is replaced where it stands, and a key not yet there, Titre 2, is added after the
// section's last line.
TEST_F(SettingsTest, KeepsSectionsAndCommentsItDoesNotOwn) {
    const std::string foreign = "; fichier de Veltrac\r\n[Perso]\r\nCle=valeur\r\n\r\n";
    dir.Write("Veltrac.ini",
              foreign + "[Titre Note]\r\n; commentaire\r\nTitre 1=ancien\r\nAutre=1\r\n");
    book.Note(1).Titre = "nouveau";
    SauveConfig(book, dir.Path());
    const std::string saved = dir.Read("Veltrac.ini");
    EXPECT_EQ(saved.substr(0, foreign.size()), foreign);
    EXPECT_NE(
        saved.find("[Titre Note]\r\n; commentaire\r\nTitre 1=nouveau\r\nAutre=1\r\nTitre 2=\r\n"),
        std::string::npos)
        << saved;
}

TEST_F(SettingsTest, GoldenFilesForAnEmptyFolder) {
    book.Datejour = "14/02/2003";
    book.ChoisirRappel(2);
    book.PoliceNom = "Courier New";
    book.PoliceTaille = 10;
    book.CouleurFond = clYellow;
    book.Note(1) = TNoteSlot{"Courses", "20/02/2003", {"pain", "lait", ""}, "", false};
    // Text may itself look like a note prefix: the N4! line has to come back as part of note 3 and
    // leave note 4 empty. Likewise the empty last line of note 1 must survive the round trip.
    book.Note(3) =
        TNoteSlot{"Médecin", "01/03/2003", {"Appeler à 9 h !", "N4!pas une étiquette"}, "", false};
    book.Note(7).Titre = "Dernière";
    const auto buffer = SauveConfig(book, dir.Path());
    // Three lines from note 1 and two from note 3 make 5; note 7 has only a title and adds
    // nothing.
    EXPECT_EQ(buffer.size(), 5u);
    const std::filesystem::path golden(VELTRAC_GOLDEN_DIR);
    EXPECT_EQ(dir.Read("Notes.not"), test::ReadFile(golden / "Notes.not"));
    EXPECT_EQ(dir.Read("Veltrac.ini"), test::ReadFile(golden / "Veltrac.ini"));
    EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini");

    // And they read back into the same book.
    TNoteBook again(f.dates);
    LitConfig(again, dir.Path());
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(again.Note(k).Titre, book.Note(k).Titre);
        EXPECT_EQ(again.Note(k).Echeance, book.Note(k).Echeance);
        EXPECT_EQ(again.Note(k).Lignes, book.Note(k).Lignes);
    }
    EXPECT_EQ(again.CouleurFond, clYellow);
    EXPECT_EQ(again.RappelIndex, 2);
}

// The exception leaves the book partly loaded: the title and the choice from Veltrac.ini are
// already in it when the notes file fails to open. Choice 4 gives a lead of 30 days.
TEST_F(SettingsTest, MissingNotesFileStillReadsTheSettingsThenReports) {
    dir.Write("Veltrac.ini",
              "[Titre Note]\r\nTitre 4=gard\xE9\r\n[CONFIGURATION]\r\nRappel d'\xE9"
              "cheance=4\r\n");
    try {
        LitConfig(book, dir.Path());
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "Impossible d'ouvrir le fichier " + (dir / "Notes.not").string());
    }
    EXPECT_EQ(book.Note(4).Titre, "gardé");
    EXPECT_EQ(book.RappelIndex, 4);
    EXPECT_EQ(book.Edval, "30");
    // Slot 4 has a title by now and still counts as empty, so IsEmpty does not look at titles.
    for (const TNoteSlot& slot : book.Notes) {
        EXPECT_TRUE(slot.IsEmpty());
    }
}

// A folder where nothing was ever saved starts as a clear-all of today leaves the notes, and
// reports nothing; once either file is there, the ordinary reading and its messages hold.
TEST_F(SettingsTest, FirstStartInAnEmptyFolder) {
    // Set before the read, which takes its dates from it: 10/03/2003 becomes the book's day and
    // each deadline falls one month later, 10/04/2003.
    f.SetToday(2003, 3, 10);
    const TLitConfigResult read = LitConfigOrFirstStart(book, dir.Path());
    EXPECT_TRUE(read.notesBuffer.empty());
    EXPECT_EQ(book.Datejour, "10/03/2003");
    EXPECT_EQ(book.Edval, "2");
    EXPECT_EQ(book.RappelIndex, 1);
    EXPECT_EQ(book.CouleurFond, clBtnFace);
    EXPECT_EQ(book.PoliceNom, "MS Sans Serif");
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).Titre, "Note" + std::to_string(k));
        EXPECT_EQ(book.Note(k).Echeance, "10/04/2003");
        EXPECT_EQ(book.TitresImpression[k - 1], book.Note(k).Titre);
        EXPECT_TRUE(book.Note(k).IsEmpty());
    }
    // Nothing written until the user saves.
    EXPECT_EQ(dir.Listing(), "");
}

TEST_F(SettingsTest, OneDataFileMissingIsNoFirstStart) {
    struct Case {
        const char* name;
        const char* present;
        const char* error;  // "" when the read goes through
    };
    const Case cases[] = {
        {"settings only", "Veltrac.ini", "Impossible d'ouvrir le fichier "},
        {"notes only", "Notes.not", ""},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        folder.Write(c.present, "");
        TNoteBook read(f.dates);
        std::string error;
        try {
            LitConfigOrFirstStart(read, folder.Path());
        } catch (const EFileError& e) {
            error = e.Message();
        }
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.name;
        // A first start would have put today's date and the title Note1 here; blanks show that the
        // ordinary read ran, even when it threw.
        EXPECT_EQ(read.Datejour, "") << c.name;
        EXPECT_EQ(read.Note(1).Titre, "") << c.name;
    }
    // A dangling link in the way is there too: its error is the ordinary one.
    std::filesystem::create_symlink(dir / "ailleurs", dir / "Notes.not");
    // The link's target does not exist, so a check that follows links would find nothing there;
    // the link itself has to count.
    EXPECT_FALSE(IsUnusedFolder(dir.Path()));
}

}  // namespace
}  // namespace veltrac
