// Which data place an ordinary user cannot write, as the start tells it.
#include "core/UnwritableFolder.h"

#include "OrdinaryUser.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace veltrac {
namespace {

using Perms = std::filesystem::perms;

// Each case gets its own folder, prepared with certain permissions and then examined as an
// ordinary user, because root may write whatever the mode bits say.
TEST(UnwritableFolder, TheFirstPlaceAnOrdinaryUserCannotWrite) {
    test::TestFolder dir;
    // The ordinary user has to pass through this parent to reach the case folders.
    std::filesystem::permissions(dir.Path(), Perms::all);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* expected;  // "" the folder, a file's name, or nullptr: nothing
    };
    // The mode is set after the file is closed, so a read-only one can still be created and the
    // umask has no say in the result. A failed ASSERT_NE leaves only this lambda, not the test.
    const auto write = [](const std::filesystem::path& file, Perms perms) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fclose(out);
        std::filesystem::permissions(file, perms);
    };
    const Case cases[] = {
        {"a folder of the user's, with its files",
         [&](const std::filesystem::path& f) {
             write(f / "Notes.not", Perms::all);
             write(f / "Veltrac.ini", Perms::all);
         },
         nullptr},
        {"a folder of the user's, no file yet", [](const std::filesystem::path&) {}, nullptr},
        {"a system-wide folder (read and enter only)",
         [](const std::filesystem::path& f) { std::filesystem::permissions(f, Perms(0555)); }, ""},
        {"a notes file that may not be written",
         [&](const std::filesystem::path& f) {
             // The folder itself stays writable here, so the answer must come from the file's own
             // mode.
             write(f / "Notes.not", Perms(0444));
             write(f / "Veltrac.ini", Perms::all);
         },
         "Notes.not"},
        {"a settings file that may not be written",
         [&](const std::filesystem::path& f) { write(f / "Veltrac.ini", Perms(0444)); },
         "Veltrac.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the folder name, so it must be unique and hold no slash.
        const std::filesystem::path folder = dir / c.name;
        std::filesystem::create_directory(folder);
        // Set before prepare, which may then narrow the rights again.
        std::filesystem::permissions(folder, Perms::all);
        c.prepare(folder);
        const std::string found = test::AsOrdinaryUser([&folder] {
            // The marker keeps "nothing found" apart from any path, the folder's own included.
            const auto place = UnwritableDataPlace(folder);
            return place ? place->string() : std::string("<none>");
        });
        if (c.expected == nullptr) {
            EXPECT_EQ(found, "<none>");
        } else {
            // The folder is compared as it is for "", since appending an empty path would add a
            // trailing slash and the strings would differ.
            EXPECT_EQ(found, (*c.expected ? folder / c.expected : folder).string());
        }
        // Entries can be deleted only from a folder that is writable, so the 0555 one is opened
        // again.
        std::filesystem::permissions(folder, Perms::all);
    }
}

// Mode bits do not stop root, but a read-only mount does, so the place is asked for directly,
// without switching user.
TEST(UnwritableFolder, AReadOnlyDiskIsOneForEveryone) {
    test::TestFolder dir;
    // Both helpers return a reason on failure and an empty string on success; where mounting is
    // not possible the test is skipped, not failed.
    if (const std::string why = dir.MountTmpfs(64); !why.empty()) {
        GTEST_SKIP() << why;
    }
    if (const std::string why = dir.RemountReadOnly(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(UnwritableDataPlace(dir.Path()), dir.Path());  // root included
}

TEST(UnwritableFolder, TheMessageGivesThePlaceAndTheRemedy) {
    test::TestFolder dir;
    // With mode 0555 the folder itself is the place the message must name.
    std::filesystem::permissions(dir.Path(), Perms(0555));
    const std::string message = test::AsOrdinaryUser(
        [&dir] { return UnwritableFolderMessage(dir.Path()).value_or("<none>"); });
    EXPECT_EQ(message,
              "Veltrac ne pourra pas enregistrer vos notes : vous n'avez pas le droit "
              "d'écrire dans " +
                  dir.Path().string() +
                  ". Installez Veltrac dans un dossier à vous (make install "
                  "INSTALL_DIR=~/Veltrac)");
    std::filesystem::permissions(dir.Path(), Perms::all);
    EXPECT_EQ(UnwritableFolderMessage(dir.Path()), std::nullopt);
}

}  // namespace
}  // namespace veltrac
