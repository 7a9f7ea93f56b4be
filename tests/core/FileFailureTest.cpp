// Saving must never damage what is on disk: each failure gives its message and leaves the
// previous files whole, byte for byte, with no temporary file behind.
#include "core/Errors.h"
#include "core/Settings.h"

#include "SaveFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace veltrac {
namespace {

using test::kOldNotes;
using test::kOldSettings;

// The tests use the dir and book of SaveFixture directly.
class FileFailureTest : public ::testing::Test, protected test::SaveFixture {
protected:
    void SetUp() override { book.Datejour = "14/02/2003"; }

    // Hides the base version that takes a folder, hence the qualified call.
    std::string SaveError() { return SaveFixture::SaveError(dir.Path()); }

    void ExpectOldFilesIntact() {
        EXPECT_EQ(dir.Read("Notes.not"), kOldNotes);
        EXPECT_EQ(dir.Read("Veltrac.ini"), kOldSettings);
        // The exact listing is what reveals a temporary file left behind.
        EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini");
    }
};

TEST_F(FileFailureTest, ReadOnlyFolder) {
    if (const std::string why = dir.MountTmpfs(256); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // Written after the mount, which would otherwise hide them, and before the folder turns
    // read-only.
    dir.Write("Notes.not", kOldNotes);
    dir.Write("Veltrac.ini", kOldSettings);
    if (const std::string why = dir.RemountReadOnly(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(SaveError(), "Impossible de créer le fichier " + (dir / "Notes.not").string());
    ExpectOldFilesIntact();
}

TEST_F(FileFailureTest, FullDisk) {
    if (const std::string why = dir.MountTmpfs(64); !why.empty()) {
        GTEST_SKIP() << why;
    }
    dir.Write("Notes.not", kOldNotes);
    dir.Write("Veltrac.ini", kOldSettings);
    {
        // Fill every remaining block.
        const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Whole blocks first, then single bytes to use up what a refused block may leave. The old
        // files are already in place, since nothing fits afterwards.
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'x');
        while (::write(fd, byte.data(), 1) > 0) {
        }
        ::close(fd);
    }
    // 400 lines of 40 characters make at least 16,000 bytes, so the failure comes while writing,
    // with another message than a file that cannot be created.
    book.Note(2).Lignes.assign(400, std::string(40, 'y'));  // far more than one free byte
    EXPECT_EQ(SaveError(), "Erreur d'écriture dans le flux");
    EXPECT_EQ(dir.Read("Notes.not"), kOldNotes);
    EXPECT_EQ(dir.Read("Veltrac.ini"), kOldSettings);
    EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini filler");
}

TEST_F(FileFailureTest, SettingsFileThatCannotBeReplacedKeepsTheNotesWritten) {
    dir.Write("Notes.not", kOldNotes);
    // A file cannot be renamed over a directory, even by root, so the replacement fails whoever
    // runs the test.
    std::filesystem::create_directory(dir / "Veltrac.ini");
    EXPECT_EQ(SaveError(), "Impossible d'écrire dans " + (dir / "Veltrac.ini").string());
    EXPECT_EQ(dir.Read("Notes.not"), "N1!nouvelle note\r\n");  // written first, stays written
    EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini");
}

TEST_F(FileFailureTest, NotesFileThatCannotBeReplacedLeavesTheSettingsAlone) {
    // The notes are saved first, so a failure here ends the save before the settings are touched.
    std::filesystem::create_directory(dir / "Notes.not");
    dir.Write("Veltrac.ini", kOldSettings);
    EXPECT_EQ(SaveError(), "Impossible de créer le fichier " + (dir / "Notes.not").string());
    EXPECT_EQ(dir.Read("Veltrac.ini"), kOldSettings);
    EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini");
}

TEST_F(FileFailureTest, UnreadableNotesFileAtStartUp) {
    std::filesystem::create_directory(dir / "Notes.not");  // opens, but cannot be read
    try {
        LitConfig(book, dir.Path());
        // Reached only when LitConfig does not throw.
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "Impossible d'ouvrir le fichier " + (dir / "Notes.not").string());
    }
}

TEST_F(FileFailureTest, ReplacingKeepsTheFilesPermissions) {
    dir.Write("Notes.not", kOldNotes);
    dir.Write("Veltrac.ini", kOldSettings);
    // The save puts a new file in place of the old one, so the mode has to be carried over; a
    // default mode would usually let others read the notes.
    std::filesystem::permissions(dir / "Notes.not", std::filesystem::perms(0600));
    SauveConfig(book, dir.Path());
    // The mask keeps only the read, write and execute bits.
    EXPECT_EQ(
        std::filesystem::status(dir / "Notes.not").permissions() & std::filesystem::perms::all,
        std::filesystem::perms(0600));
}

}  // namespace
}  // namespace veltrac
