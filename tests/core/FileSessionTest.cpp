// What the running program knows of its files: nothing it did not read whole is replaced by
// what it holds, another writer's version is kept beside the file, only plain files are read,
// new files are private, and one folder is used by one program at a time.
#include "core/Errors.h"
#include "core/FileSession.h"
#include "core/FolderLock.h"
#include "core/NotesFile.h"
#include "core/Settings.h"

#include "SaveFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <functional>
#include <optional>

namespace veltrac {
namespace {

using test::kOldNotes;
using test::kOldSettings;
using test::TestFolder;
const std::string kNewNotes = "N1!nouvelle note\r\n";

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class FileSessionTest : public ::testing::Test, public test::SaveFixture {
public:
    // The start's reading; its error, or "read".
    std::string ReadError() {
        TNoteBook read(f.dates);
        try {
            session.Read(read);
        } catch (const EFileError& e) {
            return e.Message();
        }
        return "read";
    }

    // The ".autre" copies of `name` in the folder.
    std::vector<std::string> OtherVersions(const std::string& name) const {
        // "<name>.2003-02-14_10-30-00.autre": the stamp has the digits and marks of a date.
        const std::string form = name + ".0000-00-00_00-00-00.autre";
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string found_name = entry.path().filename().string();
            bool same = found_name.size() == form.size();
            for (std::size_t i = 0; same && i < form.size(); ++i) {
                same = form[i] == '0' && i > name.size() ? std::isdigit(found_name[i]) != 0
                                                         : found_name[i] == form[i];
            }
            if (same) {
                found.push_back(found_name);
            }
        }
        return found;
    }

    TFileSession session{dir.Path()};
};

// A file that is not one the program can hold is reported with its name, at once (no wait for
// a FIFO's writer, no read of a device without end), and no save replaces it while it is so.
TEST_F(FileSessionTest, OnlyPlainFilesOfAReasonableSizeAreRead) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;  // "%s" the file's path
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "Impossible d'ouvrir le fichier %s"},
        {"/dev/zero behind a link",
         [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "Impossible d'ouvrir le fichier %s"},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
         "Impossible d'ouvrir le fichier %s"},
        {"a sparse file of 3 GB",
         [](const auto& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
             ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
             ::close(fd);
         },
         "Le fichier %s est trop grand pour être un fichier de Veltrac (plus de 64 Mo) : il n'a "
         "pas été lu"},
    };
    for (const Case& c : cases) {
        for (const char* file : {kNotesFileName, kSettingsFileName}) {
            SCOPED_TRACE(std::string(c.name) + " as " + file);
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directory(dir.Path());
            const std::string other =
                file == std::string(kNotesFileName) ? kSettingsFileName : kNotesFileName;
            dir.Write(other, other == kNotesFileName ? kOldNotes : kOldSettings);
            const std::filesystem::path path = dir / file;
            c.make(path);
            const std::string expected = FormatMessage(c.message, path.string());
            const std::string read = ReadError();
            if (file == std::string(kNotesFileName)) {
                EXPECT_EQ(read, expected);
                EXPECT_EQ(SaveError(dir.Path(), &session),
                          FormatMessage(kCannotCreateFile, path.string()));
            } else {
                EXPECT_EQ(read, "read");
                EXPECT_EQ(session.SettingsError().value_or(""), expected);
                EXPECT_EQ(SaveError(dir.Path(), &session),
                          FormatMessage(kCannotWriteSettings, path.string()));
            }
            EXPECT_EQ(dir.Read(other), other == kNotesFileName ? kNewNotes : kOldSettings);
            EXPECT_FALSE(dir.Exists(std::string(file) + ".bak"));
        }
    }
}

// Another program changed a file since the program read it, or since its last save: that
// version is kept beside the file, the program's is written, and the user is told where.
TEST_F(FileSessionTest, AnotherWritersVersionIsKeptBesideTheFile) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(FileSessionTest&)> change;
        std::string kept;  // the other version kept, "" for none
    };
    const std::string edited = kOldNotes + "N2!ajouté ailleurs\r\n";
    const std::string retitled = "[Titre Note]\r\nTitre 1=ancien\r\nTitre 3=ailleurs\r\n";
    const auto renameIn = [](const std::string& name, const std::string& bytes) {
        return [name, bytes](FileSessionTest& t) {
            t.dir.Write("incoming", bytes);
            std::filesystem::rename(t.dir / "incoming", t.dir / name);
        };
    };
    const Case cases[] = {
        {"notes edited in place", kNotesFileName,
         [&](FileSessionTest& t) { t.dir.Write("Notes.not", edited); }, edited},
        {"notes renamed in", kNotesFileName, renameIn("Notes.not", edited), edited},
        {"the same notes renamed in", kNotesFileName,
         [&](FileSessionTest& t) { renameIn("Notes.not", t.dir.Read("Notes.not"))(t); }, ""},
        {"notes removed", kNotesFileName,
         [](FileSessionTest& t) { std::filesystem::remove(t.dir / "Notes.not"); }, ""},
        {"settings edited in place", kSettingsFileName,
         [&](FileSessionTest& t) { t.dir.Write("Veltrac.ini", retitled); }, retitled},
        {"settings renamed in", kSettingsFileName, renameIn("Veltrac.ini", retitled), retitled},
        {"nothing changed", kNotesFileName, [](FileSessionTest&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directory(dir.Path());
        dir.Write("Notes.not", kOldNotes);
        dir.Write("Veltrac.ini", kOldSettings);
        session = TFileSession(dir.Path());
        ASSERT_EQ(ReadError(), "read");
        // Once after the reading, once after a save of the program's own.
        for (int round = 0; round < 2; ++round) {
            c.change(*this);
            ASSERT_EQ(SaveError(dir.Path(), &session), "saved");
            const std::vector<std::string> copies = OtherVersions(c.file);
            const std::vector<std::string> notices = session.TakeNotices();
            if (c.kept.empty()) {
                EXPECT_TRUE(copies.empty());
                EXPECT_TRUE(notices.empty());
            } else {
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(dir.Read(copies[0]), c.kept);
                EXPECT_EQ(notices, std::vector<std::string>{FormatMessage(
                                       FormatMessage(kOtherVersionKept, (dir / c.file).string()),
                                       (dir / copies[0]).string())});
                std::filesystem::remove(dir / copies[0]);
            }
            EXPECT_EQ(dir.Read("Notes.not"), kNewNotes);
            EXPECT_NE(dir.Read("Veltrac.ini").find("Titre 1=nouveau\r\n"), std::string::npos);
        }
        // The other writer's own lines are merged into the settings as they always were.
        if (c.kept == retitled) {
            EXPECT_NE(dir.Read("Veltrac.ini").find("Titre 3=\r\n"), std::string::npos);
        }
        // Nothing changed since the program's own save: nothing more is kept.
        ASSERT_EQ(SaveError(dir.Path(), &session), "saved");
        EXPECT_TRUE(session.TakeNotices().empty());
        EXPECT_TRUE(OtherVersions(c.file).empty());
    }
}

// Two programs on one folder without a shared lock (two machines, the folder synced between
// them): the later save keeps the earlier one's version rather than undo it.
TEST_F(FileSessionTest, TheLaterOfTwoSessionsKeepsTheEarliersSave) {
    dir.Write("Notes.not", kOldNotes);
    dir.Write("Veltrac.ini", kOldSettings);
    TFileSession first(dir.Path());
    TFileSession second(dir.Path());
    TNoteBook read(f.dates);
    first.Read(read);
    second.Read(read);
    TNoteBook other(f.dates);
    other.Note(5).Lignes = {"de l'autre machine"};
    second.Save(other);
    first.Save(book);
    const std::vector<std::string> notes = OtherVersions("Notes.not");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(dir.Read(notes[0]), "N5!de l'autre machine\r\n");
    EXPECT_EQ(OtherVersions("Veltrac.ini").size(), 1u);
    EXPECT_EQ(first.TakeNotices().size(), 2u);
    EXPECT_EQ(dir.Read("Notes.not"), kNewNotes);
}

// A stop shows no box: what it kept of other writers is told by the next start, once.
TEST_F(FileSessionTest, WhatAStopKeptIsToldByTheNextStartOnce) {
    TestFolder recovery;
    const std::vector<std::string> notices = {"première", "seconde"};
    const TFileSession stopped(dir.Path(), recovery.Path());
    ASSERT_TRUE(stopped.KeepNoticesForNextStart({notices[0]}));
    ASSERT_TRUE(stopped.KeepNoticesForNextStart({notices[1]}));
    EXPECT_TRUE(TFileSession(dir / "ailleurs", recovery.Path()).NoticesOfEarlierRuns().empty());
    const TFileSession next(dir.Path(), recovery.Path());
    EXPECT_EQ(next.NoticesOfEarlierRuns(), notices);
    EXPECT_TRUE(next.NoticesOfEarlierRuns().empty());
    EXPECT_FALSE(TFileSession(dir.Path()).KeepNoticesForNextStart(notices));  // no root
}

TEST_F(FileSessionTest, FilesTheProgramCreatesAreTheUsersAlone) {
    ::umask(022);
    dir.Write("Notes.not", "N1!un\r\nN9!ligne d'une autre forme\r\n");  // kept in a .bak
    ::chmod((dir / "Notes.not").c_str(), 0644);
    ASSERT_EQ(ReadError(), "read");
    dir.Write("Notes.not", "N1!changé ailleurs\r\n");  // kept as .autre
    ASSERT_EQ(SaveError(dir.Path(), &session), "saved");
    EXPECT_EQ(ModeOf(dir / "Notes.not"), 0644u);  // an existing file keeps its mode
    EXPECT_EQ(ModeOf(dir / "Veltrac.ini"), 0600u);
    EXPECT_EQ(ModeOf(dir / "Notes.not.bak"), 0644u);  // as the file it copies
    ASSERT_EQ(OtherVersions("Notes.not").size(), 1u);
    EXPECT_EQ(ModeOf(dir / OtherVersions("Notes.not")[0]), 0644u);

    TestFolder fresh;
    SauveConfig(book, fresh.Path());
    EXPECT_EQ(ModeOf(fresh / "Notes.not"), 0600u);
    EXPECT_EQ(ModeOf(fresh / "Veltrac.ini"), 0600u);
}

TEST_F(FileSessionTest, OneProgramPerFolderWhateverItsRuntimeFolder) {
    TFolderLock first(dir.Path());
    EXPECT_EQ(first.Take(), TFolderLock::TResult::Held);
    EXPECT_EQ(ModeOf(dir / kFolderLockName), 0600u);
    {
        TFolderLock second(dir.Path());
        EXPECT_EQ(second.Take(), TFolderLock::TResult::HeldElsewhere);
    }
    // A child process: another program, as the lock is meant to be seen by.
    const pid_t child = ::fork();
    if (child == 0) {
        TFolderLock other(dir.Path());
        ::_exit(other.Take() == TFolderLock::TResult::HeldElsewhere ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TestFolder missing;
    std::filesystem::remove_all(missing.Path());
    EXPECT_EQ(TFolderLock(missing.Path()).Take(), TFolderLock::TResult::NotPossible);
}

TEST_F(FileSessionTest, TheLockIsGoneWithItsHolder) {
    std::optional<TFolderLock> first(std::in_place, dir.Path());
    ASSERT_EQ(first->Take(), TFolderLock::TResult::Held);
    first.reset();
    EXPECT_EQ(TFolderLock(dir.Path()).Take(), TFolderLock::TResult::Held);
}

}  // namespace
}  // namespace veltrac
