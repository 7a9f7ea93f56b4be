// Where a save lands and who may read what it writes: links are followed only where no one
// else could have planted or redirected them, a chain of links saves the file that was read,
// and the replaced file's access list and user attributes go to the new file (or the save
// fails rather than change who may read the notes).
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/Settings.h"

#include "OrdinaryUser.h"
#include "SaveFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace veltrac {
namespace {

using test::AsOrdinaryUser;
using test::kOldNotes;
using test::kOldSettings;
using test::kOtherUid;
using test::ModeOf;
using test::TestFolder;

const std::string kNewNotes = "N1!nouvelle note\r\n";
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultList = "system.posix_acl_default";

// An access list as the system stores it in its attribute: a version, then one entry per
// tag (owner, named users, owning group, named groups, mask, others), each with its rights.
struct TAclEntry {
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id = 0xFFFFFFFF;  // users and groups named by the entry only
};
constexpr std::uint16_t kOwner = 0x01;
constexpr std::uint16_t kNamedUser = 0x02;
constexpr std::uint16_t kOwningGroup = 0x04;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOthers = 0x20;

std::string Acl(std::initializer_list<TAclEntry> entries) {
    std::string bytes;
    const auto put = [&bytes](auto value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof value);
    };
    put(std::uint32_t{2});
    for (const TAclEntry& e : entries) {
        put(e.tag);
        put(e.rights);
        put(e.id);
    }
    return bytes;
}

// The attribute of a file (not followed), or nullopt when it has none.
std::optional<std::string> Attribute(const std::filesystem::path& path, const char* name) {
    char value[4096];
    const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    if (n < 0) {
        return std::nullopt;
    }
    return std::string(value, static_cast<std::size_t>(n));
}

bool SetAttribute(const std::filesystem::path& path, const char* name, const std::string& value) {
    return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

class LinkAndAccessTest : public ::testing::Test, public test::SaveFixture {
public:
    void SetUp() override {
        // Root's, and no one else may change it: links below it may be followed.
        std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    }
};

TEST_F(LinkAndAccessTest, LinksAreFollowedOnlyWhereNoOneElseCouldRedirectThem) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not running as root: links and folders of other users cannot be made";
    }
    // The save runs as the ordinary user ("me"); "stranger" is a third user.
    constexpr uid_t me = kOtherUid;
    constexpr uid_t root = 0;
    constexpr uid_t stranger = 12345;
    struct Place {
        mode_t mode;
        uid_t owner;
    };
    struct Case {
        const char* name;
        uid_t linkOwner;
        Place data;    // the folder holding the link
        Place target;  // the folder of the file it points to
        bool followed;
    };
    const Case cases[] = {
        {"own link between own folders", me, {0755, me}, {0755, me}, true},
        {"root's link", root, {0755, me}, {0755, me}, true},
        {"own link in a sticky folder others may write", me, {01777, root}, {0755, me}, true},
        {"stranger's link in a sticky folder others may write",
         stranger,
         {01777, root},
         {0755, me},
         false},
        {"own link in a folder others may write", me, {0777, me}, {0755, me}, false},
        {"own link in a stranger's folder", me, {0755, stranger}, {0755, me}, false},
        {"link to a folder others may write", me, {0755, me}, {0777, me}, false},
        {"link to a sticky folder others may write", me, {0755, me}, {01777, root}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path base = dir / std::to_string(++n);
        const std::filesystem::path data = base / "data";
        const std::filesystem::path target = base / "target";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(target);
        const auto write = [](const std::filesystem::path& path, const std::string& bytes,
                              uid_t owner) {
            FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        };
        write(target / "notes", kOldNotes, me);
        write(data / "Veltrac.ini", kOldSettings, me);
        std::filesystem::create_symlink(target / "notes", data / "Notes.not");
        ASSERT_EQ(::lchown((data / "Notes.not").c_str(), c.linkOwner, c.linkOwner), 0);
        for (const auto& [path, place] : {std::pair{data, c.data}, std::pair{target, c.target}}) {
            ASSERT_EQ(::chown(path.c_str(), place.owner, place.owner), 0);
            ASSERT_EQ(::chmod(path.c_str(), place.mode), 0);
        }

        const std::string error = AsOrdinaryUser([&] { return SaveError(data); });

        EXPECT_EQ(error, c.followed
                             ? "saved"
                             : FormatMessage(kCannotCreateFile, (data / "Notes.not").string()));
        EXPECT_EQ(test::ReadFile(target / "notes"), c.followed ? kNewNotes : kOldNotes);
        EXPECT_TRUE(std::filesystem::is_symlink(data / "Notes.not"));
    }
}

TEST_F(LinkAndAccessTest, ChainThroughALinkedFolderSavesTheFileThatWasRead) {
    // data/Notes.not -> linked/../notes, where data/linked -> ../real/deep: the system reads
    // real/notes; the text of the path names data/notes.
    std::filesystem::create_directories(dir / "real" / "deep");
    std::filesystem::create_directory(dir / "data");
    dir.Write("real/notes", "N1!lu\r\n");
    dir.Write("data/notes", "N1!autre\r\n");
    std::filesystem::create_directory_symlink("../real/deep", dir / "data" / "linked");
    std::filesystem::create_symlink("linked/../notes", dir / "data" / "Notes.not");

    TNoteBook read(f.dates);
    LitConfig(read, dir / "data");
    ASSERT_EQ(read.Note(1).Lignes, std::vector<std::string>{"lu"});
    read.Note(1).Lignes = {"relu"};
    SauveConfig(read, dir / "data");

    EXPECT_EQ(dir.Read("real/notes"), "N1!relu\r\n");
    EXPECT_EQ(dir.Read("data/notes"), "N1!autre\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "data" / "Notes.not"));
    EXPECT_EQ(test::ListFolder(dir / "real"), "deep notes");
}

// Why access lists and user attributes cannot be tried here, or "" when they can.
std::string AttributesUnsupported(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "probe";
    FILE* out = std::fopen(probe.c_str(), "wb");
    std::fclose(out);
    const bool user = SetAttribute(probe, "user.probe", "1");
    const bool list =
        SetAttribute(probe, kAccessList, Acl({{kOwner, 6}, {kOwningGroup, 4}, {kOthers, 0}}));
    std::filesystem::remove(probe);
    if (!user || !list) {
        return "the test folder's file system keeps no " +
               std::string(!list ? "access lists" : "user attributes") + " (" +
               std::strerror(errno) + ")";
    }
    return {};
}

TEST_F(LinkAndAccessTest, AccessListAndUserAttributesGoToTheNewFile) {
    if (const std::string why = AttributesUnsupported(dir.Path()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string namedUser =
        Acl({{kOwner, 6}, {kNamedUser, 4, kOtherUid}, {kOwningGroup, 0}, {kMask, 4}, {kOthers, 0}});
    struct Case {
        const char* name;
        std::optional<std::string> list;  // of the notes file
        std::map<std::string, std::string> attributes;
        bool folderDefault;  // the folder gives new files a list of its own
    };
    const Case cases[] = {
        {"a named user in the access list", namedUser, {}, false},
        {"user attributes", std::nullopt, {{"user.origine", "synchro"}, {"user.vide", ""}}, false},
        {"no list, in a folder whose default list names another user", std::nullopt, {}, true},
        {"list and attributes, in a folder with a default list",
         namedUser,
         {{"user.origine", "synchro"}},
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir / std::to_string(++n);
        std::filesystem::create_directory(folder);
        const std::filesystem::path notes = folder / "Notes.not";
        dir.Write(std::to_string(n) + "/Notes.not", kOldNotes);
        ::chmod(notes.c_str(), 0600);
        if (c.list) {
            ASSERT_TRUE(SetAttribute(notes, kAccessList, *c.list));
        }
        for (const auto& [name, value] : c.attributes) {
            ASSERT_TRUE(SetAttribute(notes, name.c_str(), value));
        }
        if (c.folderDefault) {
            ASSERT_TRUE(SetAttribute(folder, kDefaultList,
                                     Acl({{kOwner, 7},
                                          {kNamedUser, 7, 12345},
                                          {kOwningGroup, 5},
                                          {kMask, 7},
                                          {kOthers, 0}})));
        }
        const mode_t mode = ModeOf(notes);

        ASSERT_EQ(SaveError(folder), "saved");
        KeepNotesBackup(folder, kOldNotes);  // the backup takes the same

        for (const char* name : {"Notes.not", "Notes.not.bak"}) {
            SCOPED_TRACE(name);
            const std::filesystem::path path = folder / name;
            EXPECT_EQ(Attribute(path, kAccessList), c.list);
            EXPECT_EQ(ModeOf(path), mode);
            for (const auto& [attribute, value] : c.attributes) {
                EXPECT_EQ(Attribute(path, attribute.c_str()), value) << attribute;
            }
        }
        EXPECT_EQ(test::ReadFile(notes), kNewNotes);
    }
}

TEST_F(LinkAndAccessTest, CopyThatCannotKeepTheAccessIsNotMade) {
    if (const std::string why = AttributesUnsupported(dir.Path()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The data folder on a file system without lists or attributes, its notes file a link to
    // one that has them: the backup beside the link could not say who may read it.
    TestFolder ram;
    if (const std::string why = ram.MountRamfs(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    struct Case {
        const char* name;
        const char* attribute;
        std::string value;
    };
    const Case cases[] = {
        {"access list", kAccessList,
         Acl({{kOwner, 6},
              {kNamedUser, 4, kOtherUid},
              {kOwningGroup, 0},
              {kMask, 4},
              {kOthers, 0}})},
        {"user attribute", "user.origine", "synchro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line the reader drops: the first save keeps the file as read in a backup.
        const std::string old = kOldNotes + "ligne perdue\r\n";
        dir.Write("notes", old);
        ASSERT_TRUE(SetAttribute(dir / "notes", c.attribute, c.value));
        std::filesystem::remove(ram / "Notes.not");
        std::filesystem::create_symlink(dir / "notes", ram / "Notes.not");
        ram.Write("Veltrac.ini", kOldSettings);
        TFileSession session(ram.Path());
        TNoteBook read(f.dates);
        session.Read(read);

        EXPECT_EQ(SaveError(ram.Path(), &session),
                  FormatMessage(kCannotCreateFile, (ram / "Notes.not.bak").string()));
        EXPECT_EQ(dir.Read("notes"), old);
        EXPECT_EQ(ram.Read("Veltrac.ini"), kOldSettings);
        EXPECT_EQ(ram.Listing(), "Notes.not Veltrac.ini");
        std::filesystem::remove(dir / "notes");
    }
}

}  // namespace
}  // namespace veltrac
