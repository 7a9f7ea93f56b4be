// Where typing is kept when the files cannot take it: the recovery folder, the copies the next
// start tells of, the draft of unsaved typing, and saves that meet characters the files
// cannot hold.
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/Recovery.h"
#include "core/Settings.h"

#include "DateFixture.h"
#include "TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace veltrac {
namespace {

using test::DateFixture;
using test::TestFolder;

// Uses lstat, so a link would report its own mode and not its target's. A path that cannot be
// looked at gives 0, which matches none of the modes expected here.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets a file's modification time to `seconds` after an arbitrary origin.
void Touch(const std::filesystem::path& path, long seconds) {
    // Sets access and modification time alike. The fixed origin lets a test work out the stamp of
    // a touched file: 10 seconds after it is 1000000010.
    const timespec times[2] = {{1000000000 + seconds, 0}, {1000000000 + seconds, 0}};
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(RecoveryRootTest, ComesFromTheDesktopTheHomeOrThePasswordDatabase) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        const char* passwordHome;
        std::filesystem::path root;
    };
    // The candidates are tried from left to right, and one that is null, empty or relative is
    // passed over. The desktop's data folder takes "Veltrac/recovery" directly, while a home
    // folder first gets ".local/share". With no absolute path left the result is empty, which
    // callers must treat as having no root.
    const Case cases[] = {
        {"desktop's data folder", "/d", "/h", "/p", "/d/Veltrac/recovery"},
        {"relative data folder ignored", "relative", "/h", "/p",
         "/h/.local/share/Veltrac/recovery"},
        {"empty data folder ignored", "", "/h", "/p", "/h/.local/share/Veltrac/recovery"},
        {"no variable: the password database", nullptr, nullptr, "/p",
         "/p/.local/share/Veltrac/recovery"},
        {"relative home ignored", nullptr, "h", "/p", "/p/.local/share/Veltrac/recovery"},
        {"nothing known", nullptr, "", nullptr, ""},
        {"nothing absolute", "d", "h", "p", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecoveryRootFrom(c.xdgDataHome, c.home, c.passwordHome), c.root) << c.name;
    }
}

TEST(RecoveryRootTest, WithoutARootNoCopyLandsInTheCurrentFolder) {
    TestFolder dir;
    DateFixture f;
    TNoteBook book(f.dates);
    book.Note(1).Lignes = {"tapé"};
    const std::filesystem::path before = std::filesystem::current_path();
    // An empty root joined to the stamp would be a relative path, so the test moves into its own
    // folder, where a stray copy would show up in the listing. The old folder is restored before
    // TestFolder goes away.
    std::filesystem::current_path(dir.Path());
    try {
        WriteRecoveryCopy(book, dir.Path(), RecoveryRootFrom(nullptr, nullptr, nullptr),
                          "2003-02-14_10-30-00");
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), kPasDeDossierDeSecours);
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(dir.Listing(), "");
}

TEST(RecoveryCopyTest, ACopyWhoseSettingsCannotBeWrittenIsStillTold) {
    TestFolder data;
    TestFolder root;
    if (const std::string why = root.MountTmpfs(64); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // Lines of the user's own the copy keeps: far more than the small disk takes.
    data.Write("Veltrac.ini", "[Mine]\r\n" + std::string(300 * 1024, 'x') + "\r\n");
    DateFixture f;
    TNoteBook book(f.dates);
    book.Note(1).Lignes = {"tapé avant l'arrêt"};

    // The settings carry over the user's 300 KiB line and overflow the disk. The notes must be
    // complete by then, along with whatever ties the copy to its data folder, since the lookup
    // below still has to find it.
    EXPECT_THROW(WriteRecoveryCopy(book, data.Path(), root.Path(), "2003-02-14_10-30-00"),
                 EFileError);

    const auto copies = RecoveryCopiesToTell(root.Path(), data.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ReadFile(copies[0] / "Notes.not"), "N1!tap\xe9 avant l'arr\xeat\r\n");
}

TEST(SaveTest, CharactersTheFilesCannotHoldAreWrittenAsQuestionMarks) {
    struct Case {
        const char* name;
        void (*edit)(TNoteBook&);
        std::size_t replaced;
        std::string notes;
        std::string settingsLine;  // a line the settings file must hold
    };
    // The count is of characters, not bytes: two joiners and one emoji make 3, though they take
    // ten bytes in UTF-8. A stray byte such as \xff counts as one. Titles and the font name are
    // counted like the notes, and € is not replaced because the code page has it.
    const Case cases[] = {
        {"none", [](TNoteBook& b) { b.Note(1).Lignes = {"d\xc3\xa9j\xc3\xa0 \xe2\x82\xac"}; }, 0,
         "N1!d\xe9j\xe0 \x80\r\n", "Titre 1="},
        {"emoji and joiners in a note",
         [](TNoteBook& b) { b.Note(2).Lignes = {"a\u200cb\u200dc \U0001F600e"}; }, 3,
         "N2!a?b?c ?e\r\n", "Titre 2="},
        {"a title", [](TNoteBook& b) { b.Note(3).Titre = "\u2713 fait"; }, 1, "", "Titre 3=? fait"},
        {"a font name of another script", [](TNoteBook& b) { b.PoliceNom = "\u6587\u6cc9"; }, 2, "",
         "Police de caract\xe9res=??"},
        {"a malformed sequence", [](TNoteBook& b) { b.Note(1).Lignes = {"x\xff"}; }, 1, "N1!x?\r\n",
         "Titre 1="},
    };
    for (const Case& c : cases) {
        TestFolder dir;
        DateFixture f;
        TNoteBook book(f.dates);
        c.edit(book);
        // No case expects 99, so a save that replaces nothing must still set the count to 0.
        std::size_t replaced = 99;
        SauveConfig(book, dir.Path(), &replaced);
        EXPECT_EQ(replaced, c.replaced) << c.name;
        EXPECT_EQ(dir.Read("Notes.not"), c.notes) << c.name;
        // The line end is part of the search, so "Titre 1=" matches only a title that is empty.
        EXPECT_NE(dir.Read("Veltrac.ini").find(c.settingsLine + "\r\n"), std::string::npos)
            << c.name;
    }
}

// Puts one recovery root and two data folders under a single temporary folder, so that tests can
// check that drafts of different data folders stay apart. The root is not created here: writing
// the first draft has to do it.
class DraftTest : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::create_directory(data);
        std::filesystem::create_directory(other);
    }

    // The title sits in the book while the text sits apart in texts, as typing not yet in the
    // book. Index 0 belongs to note 1, so "lait" ends up as "N1!lait".
    TUnsavedState State(const std::string& text) const {
        TUnsavedState state{TNoteBook(f.dates), {}};
        state.book.Note(1).Titre = "Courses";
        state.texts[0] = text;
        return state;
    }

    // Takes the whole path of a draft: UnsavedBook joins the typed text to the book, RecoveryFiles
    // turns that into the bytes of both files, and WriteDraft stores them in the folder
    // DraftFolder derives from the root and the data folder.
    void WriteDraftOf(const std::filesystem::path& dataFolder, const std::string& text) const {
        veltrac::WriteDraft(RecoveryFiles(UnsavedBook(State(text)), {}),
                            DraftFolder(root, dataFolder), dataFolder);
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    TestFolder dir;
    std::filesystem::path root = dir / "recovery";
    std::filesystem::path data = dir / "data";
    std::filesystem::path other = dir / "other";
    DateFixture f;
};

TEST_F(DraftTest, HoldsTheTypedParagraphsPrivately) {
    WriteDraftOf(data, "lait\npain\n\n");
    const std::filesystem::path draft = DraftFolder(root, data);

    EXPECT_EQ(draft.parent_path(), root / "draft");
    // The same data folder spelt another way must lead to the same draft, or a later start would
    // miss it.
    EXPECT_EQ(DraftFolder(root, dir / "data" / ".." / "data"), draft);
    EXPECT_NE(DraftFolder(root, other), draft);
    EXPECT_EQ(ModeOf(draft.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(draft), 0700u);
    for (const char* name : {"Notes.not", "Veltrac.ini"}) {
        EXPECT_EQ(ModeOf(draft / name), 0600u) << name;
    }
    // The last two LFs of the typed text make one empty line: the first ends "pain", the second
    // ends an empty paragraph.
    EXPECT_EQ(test::ReadFile(draft / "Notes.not"), "N1!lait\r\nN1!pain\r\nN1!\r\n");
    EXPECT_NE(test::ReadFile(draft / "Veltrac.ini").find("Titre 1=Courses\r\n"), std::string::npos);

    RemoveDraft(draft);
    EXPECT_FALSE(std::filesystem::exists(draft));
}

TEST_F(DraftTest, HoldsTypingByContent) {
    const std::string settings =
        "[Date du jour]\r\nDatejour=01/01/2003\r\n[Titre Note]\r\nTitre 1=A\r\n";
    struct Case {
        const char* name;
        std::string draftNotes, draftSettings, dataNotes, dataSettings;
        bool typing;
    };
    // What counts is what the files say once read. In the hand-written case the order, the line
    // ends and a stray line differ, yet note 1 holds "a" and note 2 holds "b" on both sides. The
    // reference date is left out of the comparison, since it can change without any typing. Empty
    // strings stand for absent data files, and then any note in the draft is typing.
    const Case cases[] = {
        {"the same files", "N1!a\r\n", settings, "N1!a\r\n", settings, false},
        {"only the reference date differs", "N1!a\r\n",
         "[Date du jour]\r\nDatejour=05/05/2005\r\n[Titre Note]\r\nTitre 1=A\r\n", "N1!a\r\n",
         settings, false},
        {"the same lines written by hand", "N1!a\r\nN2!b\r\n", settings, "N2!b\nN1!a\nstray line\n",
         settings, false},
        {"a line typed", "N1!a\r\nN1!b\r\n", settings, "N1!a\r\n", settings, true},
        {"a title changed", "N1!a\r\n", "[Titre Note]\r\nTitre 1=B\r\n", "N1!a\r\n", settings,
         true},
        {"no data file", "N1!a\r\n", settings, "", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DraftHoldsTyping(c.draftNotes, c.draftSettings, c.dataNotes, c.dataSettings),
                  c.typing)
            << c.name;
    }
}

// Clocks say nothing: a file server ahead by minutes, or a sync tool renaming in a copy,
// makes the files look newer than typing they do not hold.
TEST_F(DraftTest, ADraftOlderByTimeButNotHeldByTheFilesBecomesACopyToldOnce) {
    dir.Write("data/Notes.not", "N1!ancien\r\n");
    WriteDraftOf(data, "nouveau");
    WriteDraftOf(other, "ailleurs");
    Touch(DraftFolder(root, data) / "Notes.not", 0);
    Touch(DraftFolder(root, data) / "Veltrac.ini", 0);
    Touch(data / "Notes.not", 600);

    // Adopting turns the draft into an ordinary copy directly under the root, where the lookup for
    // this data folder finds it once. The data files are not changed; the user's older notes stay
    // in place.
    const auto copy = AdoptDraft(root, data);

    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->parent_path(), root);
    EXPECT_EQ(test::ReadFile(*copy / "Notes.not"), "N1!nouveau\r\n");
    EXPECT_FALSE(std::filesystem::exists(DraftFolder(root, data)));
    EXPECT_EQ(RecoveryCopiesToTell(root, data), std::vector<std::filesystem::path>{*copy});
    EXPECT_TRUE(RecoveryCopiesToTell(root, data).empty());
    // Another data folder's draft is its own start's to take.
    EXPECT_TRUE(std::filesystem::exists(DraftFolder(root, other) / "Notes.not"));
    EXPECT_EQ(test::ReadFile(data / "Notes.not"), "N1!ancien\r\n");
}

TEST_F(DraftTest, ADraftTheFilesHoldGoesWhateverTheTimes) {
    WriteDraftOf(data, "tapé puis enregistré");
    const std::filesystem::path draft = DraftFolder(root, data);
    dir.Write("data/Notes.not", test::ReadFile(draft / "Notes.not"));
    dir.Write("data/Veltrac.ini", test::ReadFile(draft / "Veltrac.ini"));
    // The times are the reverse of the previous test: the draft looks 600 seconds newer, but its
    // content equals the files', so it is removed without a copy.
    Touch(data / "Notes.not", 0);
    Touch(data / "Veltrac.ini", 0);
    Touch(draft / "Notes.not", 600);

    EXPECT_EQ(AdoptDraft(root, data), std::nullopt);

    EXPECT_FALSE(std::filesystem::exists(draft));
    EXPECT_TRUE(RecoveryCopiesToTell(root, data).empty());
    EXPECT_EQ(AdoptDraft(root, data), std::nullopt);  // nothing to take: nothing happens
}

// A draft the start cannot turn into a copy (every name for it taken) is left for a later
// start, and this run keeps none, so that its own draft never replaces it.
TEST_F(DraftTest, ADraftThatCannotBeTakenStaysAndThisRunKeepsNone) {
    dir.Write("data/Notes.not", "N1!ancien\r\n");
    Touch(data / "Notes.not", 0);
    WriteDraftOf(data, "nouveau");
    const std::filesystem::path draft = DraftFolder(root, data);
    // Both files get the same time because the copy is named after the draft's modification time,
    // and the stamp below must match it.
    Touch(draft / "Notes.not", 10);
    Touch(draft / "Veltrac.ini", 10);
    const std::string stamp = RecoveryStamp(1000000010);
    // A copy is named with the stamp alone, then with "-2" up to "-99". Plain files under these 99
    // names leave no folder name free.
    std::vector<std::string> taken = {"recovery/" + stamp};
    for (int n = 2; n <= 99; ++n) {
        taken.push_back("recovery/" + stamp + "-" + std::to_string(n));
    }
    for (const std::string& name : taken) {
        dir.Write(name, "");
    }

    std::string failure;
    // The empty path tells the caller to keep no drafts during this run. The reason comes back in
    // failure and names the stamp that was taken.
    EXPECT_TRUE(AdoptDraftOrLeaveIt(root, data, failure).empty());
    EXPECT_NE(failure.find(stamp), std::string::npos) << failure;
    EXPECT_EQ(test::ReadFile(draft / "Notes.not"), "N1!nouveau\r\n");

    // Once a name is free, the next start takes it and keeps drafts again.
    std::filesystem::remove(dir / taken.back());
    // Cleared first, so that the empty check below shows the second attempt reported nothing.
    failure.clear();
    // On success the root comes back, which is where this run may write its drafts.
    EXPECT_EQ(AdoptDraftOrLeaveIt(root, data, failure), root);
    EXPECT_TRUE(failure.empty());
    EXPECT_FALSE(std::filesystem::exists(draft));
    // The name set free is "-99", the last one tried, so the search has to reach the end of its
    // range.
    EXPECT_EQ(test::ReadFile(dir / taken.back() / "Notes.not"), "N1!nouveau\r\n");
}

}  // namespace
}  // namespace veltrac
