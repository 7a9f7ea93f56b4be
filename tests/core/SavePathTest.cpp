// What a save may replace and how: files the user could not write stay as they are, links
// stay links, the temporary file never shows more than the final file, a killed save's
// leftovers go at the next start, and notes the reader could not place are kept aside.
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/Recovery.h"
#include "core/Settings.h"

#include "OrdinaryUser.h"
#include "SaveFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

namespace veltrac {
namespace {

using test::AsOrdinaryUser;
using test::kOtherGid;
using test::kOtherUid;
using test::ModeOf;

using test::kOldNotes;
using test::kOldSettings;
const std::string kNewNotes = "N1!nouvelle note\r\n";

class SavePathTest : public ::testing::Test, public test::SaveFixture {
public:  // the cases' set-ups use the helpers
    void SetUp() override {
        // The ordinary user must be able to create files in the folder.
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    }

    std::string SaveError(TFileSession* session = nullptr) {
        return SaveFixture::SaveError(folder, session);
    }

    // A file of the ordinary user's with these bits.
    void OwnFile(const std::string& name, const std::string& bytes, mode_t mode) {
        Write(name, bytes);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown((folder / name).c_str(), kOtherUid, kOtherGid), 0);
        }
        ASSERT_EQ(::chmod((folder / name).c_str(), mode), 0);
    }

    // A file the ordinary user can neither read nor write: another owner's 0600 file (or,
    // not running as root, one's own with no bits at all).
    void ForeignFile(const std::string& name, const std::string& bytes) {
        Write(name, bytes);
        ASSERT_EQ(::chmod((folder / name).c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
    }

    void Write(const std::string& name, const std::string& bytes) const {
        dir.Write(std::filesystem::relative(folder / name, dir.Path()).string(), bytes);
    }
    // Read back with the test's own rights.
    std::string Read(const std::string& name) const {
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::add);
        return test::ReadFile(folder / name);
    }
    std::filesystem::path folder = dir.Path();  // where the case's files are
};

TEST_F(SavePathTest, FilesTheUserCannotWriteAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::function<void(SavePathTest&)> prepare;
        std::string error;  // with the folder's path where "%s" stands
        std::string notesAfter;
    };
    const std::string cannotCreateNotes = "Impossible de créer le fichier %s/Notes.not";
    const std::string cannotWriteSettings = "Impossible d'écrire dans %s/Veltrac.ini";
    const Case cases[] = {
        {"notes file of another owner",
         [](SavePathTest& t) {
             t.ForeignFile("Notes.not", kOldNotes);
             t.OwnFile("Veltrac.ini", kOldSettings, 0644);
         },
         cannotCreateNotes, kOldNotes},
        {"read-only notes file",
         [](SavePathTest& t) {
             t.OwnFile("Notes.not", kOldNotes, 0444);
             t.OwnFile("Veltrac.ini", kOldSettings, 0644);
         },
         cannotCreateNotes, kOldNotes},
        {"read-only settings file",
         [](SavePathTest& t) {
             t.OwnFile("Notes.not", kOldNotes, 0644);
             t.OwnFile("Veltrac.ini", kOldSettings, 0444);
         },
         cannotWriteSettings, kNewNotes},
        {"settings file that cannot be read",
         [](SavePathTest& t) {
             t.OwnFile("Notes.not", kOldNotes, 0644);
             t.OwnFile("Veltrac.ini", kOldSettings, 0200);
         },
         cannotWriteSettings, kNewNotes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder = dir / c.name;
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        c.prepare(*this);
        const std::string error = AsOrdinaryUser([this] { return SaveError(); });
        EXPECT_EQ(error, FormatMessage(c.error, folder.string()));
        EXPECT_EQ(Read("Notes.not"), c.notesAfter);
        EXPECT_EQ(Read("Veltrac.ini"), kOldSettings);
        EXPECT_EQ(test::ListFolder(folder), "Notes.not Veltrac.ini");
    }
}

TEST_F(SavePathTest, LinksStayLinksAndTheirTargetsAreReplaced) {
    // A folder no one else may change: links in it are followed.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directory(dir / "synced");
    dir.Write("synced/notes", kOldNotes);
    dir.Write("synced/settings", kOldSettings);
    std::filesystem::create_symlink(dir / "synced" / "notes", dir / "Notes.not");
    // Relative, and through a second link.
    std::filesystem::create_symlink("synced/settings", dir / "middle.ini");
    std::filesystem::create_symlink("middle.ini", dir / "Veltrac.ini");

    SauveConfig(book, dir.Path());

    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Notes.not"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Veltrac.ini"));
    EXPECT_EQ(dir.Read("synced/notes"), kNewNotes);
    EXPECT_NE(dir.Read("synced/settings").find("Titre 1=nouveau"), std::string::npos);
    EXPECT_NE(dir.Read("synced/settings").find("[Date du jour]"), std::string::npos);
    EXPECT_EQ(dir.Listing(), "Notes.not Veltrac.ini middle.ini synced");

    // A link to a file not there yet: the save creates the target.
    std::filesystem::remove(dir / "synced" / "notes");
    SauveConfig(book, dir.Path());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Notes.not"));
    EXPECT_EQ(dir.Read("synced/notes"), kNewNotes);
    EXPECT_EQ(test::ListFolder(dir / "synced"), "notes settings");
}

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

// Watches the folder during a save and records the permission bits of the temporary file of
// `name` when it appears and once its bytes are written: "created 0600 written 0640".
class TemporaryWatcher {
public:
    explicit TemporaryWatcher(const std::filesystem::path& folder,
                              const std::string& name = "Notes.not")
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          folder_(folder),
          prefix_("." + name + ".tmp") {
        ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY);
        thread_ = std::thread([this] { Run(); });
    }
    ~TemporaryWatcher() {
        if (thread_.joinable()) {
            Finish();
        }
        ::close(fd_);
    }
    std::string Finish() {
        stop_ = true;
        thread_.join();
        return seen_;
    }

private:
    void Run() {
        int tempFd = -1;
        bool written = false;
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                if (stop_) {
                    break;
                }
                continue;
            }
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                const std::string name = e->len ? e->name : "";
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (name.rfind(prefix_, 0) != 0) {
                    continue;
                }
                struct stat st {};
                if ((e->mask & IN_CREATE) && tempFd < 0) {
                    // Held open, the file can still be looked at once renamed.
                    tempFd = ::open((folder_ / name).c_str(), O_RDONLY | O_CLOEXEC);
                    if (tempFd >= 0 && ::fstat(tempFd, &st) == 0) {
                        seen_ = "created " + Octal(st.st_mode);
                    }
                } else if ((e->mask & IN_MODIFY) && tempFd >= 0 && !written &&
                           ::fstat(tempFd, &st) == 0) {
                    seen_ += " written " + Octal(st.st_mode);
                    written = true;
                }
            }
        }
        if (tempFd >= 0) {
            ::close(tempFd);
        }
    }

    int fd_;
    std::filesystem::path folder_;
    std::string prefix_;
    std::atomic<bool> stop_{false};
    std::string seen_;
    std::thread thread_;
};

// What the watcher saw of the temporary file while `setUpAndSave` ran. On a busy machine the
// save may have renamed the file before the watcher could open it: it is then set up and run
// again, a few times at most, and a save never seen stays "".
std::string WatchedSave(const std::filesystem::path& folder, const std::string& name,
                        const std::function<void()>& setUpAndSave) {
    std::string seen;
    for (int attempt = 0; attempt < 20 && seen.find(" written ") == std::string::npos; ++attempt) {
        TemporaryWatcher watcher(folder, name);
        setUpAndSave();
        seen = watcher.Finish();
    }
    return seen;
}

TEST_F(SavePathTest, TemporaryFileNeverShowsMoreThanTheFinalFile) {
    struct Case {
        const char* name;
        std::optional<mode_t> existing;  // nullopt: no file yet
        mode_t umask;
        mode_t final;
    };
    const Case cases[] = {
        {"private file under an open umask", 0600, 022, 0600},
        {"group-readable file under a closed umask", 0640, 077, 0640},
        {"new file under a closed umask", std::nullopt, 077, 0600},
        // Notes are private until the user shares them, whatever the umask.
        {"new file under an open umask", std::nullopt, 022, 0600},
    };
    // Big enough that writing takes a while after the file appears.
    const std::string bytes(8 << 20, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string seen = WatchedSave(dir.Path(), "Notes.not", [&] {
            std::filesystem::remove(dir / "Notes.not");
            if (c.existing) {
                dir.Write("Notes.not", kOldNotes);
                ::chmod((dir / "Notes.not").c_str(), *c.existing);
            }
            const mode_t before = ::umask(c.umask);
            EXPECT_EQ(ReplaceFileAtomically(dir / "Notes.not", bytes), TFileWriteStatus::Ok);
            ::umask(before);
        });
        EXPECT_EQ(ModeOf(dir / "Notes.not"), c.final);
        // Created with the owner's bits only or the final ones, and with exactly the final
        // ones once bytes are in.
        const std::string written = " written " + Octal(c.final);
        EXPECT_TRUE(seen == "created 0600" + written ||
                    seen == "created " + Octal(c.final) + written)
            << seen;
    }
}

TEST_F(SavePathTest, LeftoversOfAKilledSaveGoAtTheNextStart) {
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directory(dir / "target");
    std::filesystem::create_symlink("target/real.ini", dir / "Veltrac.ini");
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".Notes.not.tmp123456789", true},
        {".Notes.not.tmp0", true},
        {"target/.real.ini.tmp42", true},  // beside the settings file's link target
        {".Notes.not.tmp", false},
        {".Notes.not.tmp12a", false},
        {"Notes.not.tmp12", false},
        {".Veltrac.ini.tmp7", false},  // the settings file is a link: its saves are elsewhere
        {".Autre.not.tmp5", false},
        {".Notes.not.bak.tmp31", true},  // the backups' too
        {".Veltrac.ini.bak.tmp8", true},
        {".Notes.not.bak.tmp", false},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, "x");
    }
    // Neither a folder nor a link of that name is removed, nor what the link points at.
    std::filesystem::create_directory(dir / ".Notes.not.tmp55");
    dir.Write("precious", "x");
    std::filesystem::create_symlink("precious", dir / ".Notes.not.tmp66");

    EXPECT_EQ(RemoveLeftoverTemporaries(dir / "Notes.not") +
                  RemoveLeftoverTemporaries(dir / "Veltrac.ini") +
                  RemoveLeftoverTemporaries(dir / "Notes.not.bak") +
                  RemoveLeftoverTemporaries(dir / "Veltrac.ini.bak"),
              5);
    for (const Case& c : cases) {
        EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".Notes.not.tmp55"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".Notes.not.tmp66"));
    EXPECT_TRUE(dir.Exists("precious"));
}

TEST_F(SavePathTest, NotesTheReaderDroppedAreKeptAsTheyWereRead) {
    struct Case {
        const char* name;
        std::string file;
        bool kept;
    };
    const Case cases[] = {
        {"every line a note's", "N1!un\r\nN7!sept\r\n", false},
        {"empty file", "", false},
        {"no line a note's", std::string("\x00\xff garbage\r\nmore\n", 17), true},
        {"one line dropped", "N1!un\r\nN9!neuf\r\n", true},
        {"a blank line", "N1!un\r\n\r\nN2!deux", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("Notes.not", c.file);
        TNoteBook read(f.dates);
        std::optional<std::string> droppedFrom;
        ChargerNotes(read, dir.Path(), &droppedFrom);
        ASSERT_EQ(droppedFrom.has_value(), c.kept);
        if (c.kept) {
            dir.Write("Notes.not.bak", "an older copy");
            KeepNotesBackup(dir.Path(), *droppedFrom);
            EXPECT_EQ(dir.Read("Notes.not.bak"), c.file);
        }
    }
}

// A file the start could not read holds what the book lacks: the first save that replaces it
// keeps it first, as it is then, or fails and leaves it alone while it still cannot be read.
TEST_F(SavePathTest, FilesNotReadAtStartAreKeptBeforeTheFirstSaveReplacesThem) {
    struct Case {
        const char* name;
        std::function<void(SavePathTest&)> atStart;
        std::function<void(SavePathTest&)> beforeSave;  // as the ordinary user
        std::string reported;  // the start's report on the settings file, "%s" the folder
        std::string error;     // of the save, "saved" when it went through
        std::optional<std::string> notesBak;
        std::optional<std::string> settingsBak;
        std::string notesAfter;
        bool settingsReplaced;
    };
    const auto both = [](mode_t notes, mode_t settings) {
        return [notes, settings](SavePathTest& t) {
            t.OwnFile("Notes.not", kOldNotes, notes);
            t.OwnFile("Veltrac.ini", kOldSettings, settings);
        };
    };
    const auto readable = [](const char* name) {
        return [name](SavePathTest& t) { ::chmod((t.folder / name).c_str(), 0644); };
    };
    const auto putBack = [](const char* name, const std::string& bytes) {
        return [name, bytes](SavePathTest& t) { t.Write(name, bytes); };
    };
    const auto nothing = [](SavePathTest&) {};
    const std::string cannotOpenSettings = "Impossible d'ouvrir le fichier %s/Veltrac.ini";
    const Case cases[] = {
        {"notes file unreadable at start, readable at the save", both(0, 0644),
         readable("Notes.not"), "", "saved", kOldNotes, std::nullopt, kNewNotes, true},
        {"notes file still unreadable at the save", both(0200, 0644), nothing, "",
         "Impossible de créer le fichier %s/Notes.not", std::nullopt, std::nullopt, kOldNotes,
         false},
        {"notes file missing at start, put back before the save",
         [](SavePathTest& t) { t.OwnFile("Veltrac.ini", kOldSettings, 0644); },
         putBack("Notes.not", kOldNotes), "", "saved", kOldNotes, std::nullopt, kNewNotes, true},
        {"notes file missing at start and at the save",
         [](SavePathTest& t) { t.OwnFile("Veltrac.ini", kOldSettings, 0644); }, nothing, "",
         "saved", std::nullopt, std::nullopt, kNewNotes, true},
        {"settings file unreadable at start, readable at the save", both(0644, 0),
         readable("Veltrac.ini"), cannotOpenSettings, "saved", std::nullopt, kOldSettings,
         kNewNotes, true},
        {"settings file still unreadable at the save", both(0644, 0200), nothing,
         cannotOpenSettings, "Impossible d'écrire dans %s/Veltrac.ini", std::nullopt, std::nullopt,
         kNewNotes, false},
        {"settings file missing at start, put back before the save",
         [](SavePathTest& t) { t.OwnFile("Notes.not", kOldNotes, 0644); },
         putBack("Veltrac.ini", kOldSettings), "", "saved", std::nullopt, kOldSettings, kNewNotes,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder = dir / c.name;
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        c.atStart(*this);
        const std::string outcome = AsOrdinaryUser([this, &c] {
            TNoteBook read(f.dates);
            TFileSession session(folder);
            try {
                session.Read(read);
            } catch (const EFileError&) {
                // Reported at start; the saves go on.
            }
            c.beforeSave(*this);
            return session.SettingsError().value_or("") + "|" + SaveError(&session);
        });
        EXPECT_EQ(outcome, FormatMessage(c.reported, folder.string()) + "|" +
                               FormatMessage(c.error, folder.string()));
        const auto backup = [this](const char* name) -> std::optional<std::string> {
            return std::filesystem::exists(folder / name) ? std::optional(Read(name))
                                                          : std::nullopt;
        };
        EXPECT_EQ(backup("Notes.not.bak"), c.notesBak);
        EXPECT_EQ(backup("Veltrac.ini.bak"), c.settingsBak);
        EXPECT_EQ(Read("Notes.not"), c.notesAfter);
        EXPECT_EQ(Read("Veltrac.ini") != kOldSettings, c.settingsReplaced);
    }
}

// A copy of the notes is theirs to read as much as the file it copies, and no more: it is
// created for its owner alone and given the file's bits and group before its first byte.
TEST_F(SavePathTest, BackupHasTheAccessOfTheFileItCopies) {
    struct Case {
        const char* name;
        std::optional<mode_t> notes;  // nullopt: the notes file is gone
        bool otherGroup;              // the notes file's group is not the user's (as root)
        std::optional<mode_t> olderBackup;
        mode_t expected;
    };
    const Case cases[] = {
        {"private notes file", 0600, false, std::nullopt, 0600},
        {"group-readable notes file of another group", 0640, true, std::nullopt, 0640},
        {"an older backup wider than the notes file", 0600, false, 0644, 0600},
        {"an older backup narrower than the notes file", 0644, false, 0600, 0644},
        {"notes file gone: the copy stays private", std::nullopt, false, std::nullopt, 0600},
    };
    const std::string bytes(1 << 20, 'x');
    const mode_t before = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string seen = WatchedSave(dir.Path(), "Notes.not.bak", [&] {
            std::filesystem::remove(dir / "Notes.not");
            std::filesystem::remove(dir / "Notes.not.bak");
            if (c.notes) {
                dir.Write("Notes.not", kOldNotes);
                ::chmod((dir / "Notes.not").c_str(), *c.notes);
                if (c.otherGroup && ::geteuid() == 0) {
                    EXPECT_EQ(::chown((dir / "Notes.not").c_str(), 0, kOtherGid), 0);
                }
            }
            if (c.olderBackup) {
                dir.Write("Notes.not.bak", "plus ancienne");
                ::chmod((dir / "Notes.not.bak").c_str(), *c.olderBackup);
            }
            KeepNotesBackup(dir.Path(), bytes);
        });
        EXPECT_EQ(dir.Read("Notes.not.bak"), bytes);
        EXPECT_EQ(ModeOf(dir / "Notes.not.bak"), c.expected);
        struct stat copy {};
        struct stat original {};
        ASSERT_EQ(::stat((dir / "Notes.not.bak").c_str(), &copy), 0);
        if (c.notes) {
            ASSERT_EQ(::stat((dir / "Notes.not").c_str(), &original), 0);
            EXPECT_EQ(copy.st_gid, original.st_gid);
        }
        const std::string written = " written " + Octal(c.expected);
        EXPECT_TRUE(seen == "created 0600" + written ||
                    seen == "created " + Octal(c.expected) + written)
            << seen;
    }
    ::umask(before);
}

TEST_F(SavePathTest, RecoveryCopyHoldsTheNotesAndIsToldOnce) {
    const std::filesystem::path root = dir / "recovery";
    const std::filesystem::path data = dir / "data";
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(other);
    dir.Write("data/Veltrac.ini", "[Mine]\r\ncl\xe9=valeur\r\n" + kOldSettings);
    book.Note(2).Lignes = {"deux \u2713 fin"};  // a character the files cannot hold

    const auto copy = WriteRecoveryCopy(book, data, root, "2003-02-14_10-30-00");
    const auto second = WriteRecoveryCopy(book, data, root, "2003-02-14_10-30-00");
    WriteRecoveryCopy(book, other, root, "2003-02-14_11-00-00");

    EXPECT_EQ(copy, root / "2003-02-14_10-30-00");
    EXPECT_EQ(second, root / "2003-02-14_10-30-00-2");
    EXPECT_EQ(ModeOf(copy), 0700u);
    EXPECT_EQ(test::ReadFile(copy / "Notes.not"), "N1!nouvelle note\r\nN2!deux ? fin\r\n");
    const std::string settings = test::ReadFile(copy / "Veltrac.ini");
    EXPECT_EQ(settings.rfind("[Mine]\r\ncl\xe9=valeur\r\n[Titre Note]\r\nTitre 1=nouveau\r\n", 0),
              0u);

    EXPECT_EQ(RecoveryCopiesToTell(root, dir / "data" / ".." / "data"),
              (std::vector<std::filesystem::path>{copy, second}));
    EXPECT_TRUE(RecoveryCopiesToTell(root, data).empty());  // once only
    EXPECT_EQ(RecoveryCopiesToTell(root, other).size(), 1u);
    EXPECT_TRUE(RecoveryCopiesToTell(dir / "none", data).empty());
    EXPECT_EQ(RecoveryCopiesMessage({copy}),
              "Veltrac n'a pas pu enregistrer vos notes lors de son dernier arrêt. Une copie de "
              "vos notes et de vos réglages a été gardée dans le dossier :\r" +
                  copy.string());
}

TEST(RecoveryRootTest, FollowsTheDesktopsDataFolder) {
    const std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/d", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(RecoveryRoot(), "/d/Veltrac/recovery");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the desktop's rules say
    EXPECT_EQ(RecoveryRoot(), "/h/.local/share/Veltrac/recovery");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(RecoveryRoot(), "/h/.local/share/Veltrac/recovery");
    oldData.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace veltrac
