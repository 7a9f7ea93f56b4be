#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DateTime.h"
#include "core/NoteBook.h"

#include <filesystem>
#include <string>

namespace veltrac::test {

// Files already on disk before a save that must leave them whole.
inline const std::string kOldNotes = "N1!ancienne note\r\n";
inline const std::string kOldSettings = "[Titre Note]\r\nTitre 1=ancien\r\n";

// A fresh folder under /tmp, removed with everything in it (and unmounted first when a
// test mounted a file system on it).
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Every entry of the folder, sorted: shows a temporary file left behind.
    std::string Listing() const;

    // Mounts a tmpfs of `kilobytes` on the folder. Returns an empty string on success, else
    // why it could not (the test then skips).
    std::string MountTmpfs(int kilobytes);
    // Mounts a file system that keeps neither access lists nor extended attributes (ramfs).
    std::string MountRamfs();
    std::string RemountReadOnly();

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

std::string ReadFile(const std::filesystem::path& path);
// Every entry of a folder, sorted, separated by blanks.
std::string ListFolder(const std::filesystem::path& folder);

// The day number of a valid date.
inline std::int32_t Day(int year, int month, int day) {
    return *TryEncodeDate(year, month, day);
}

// The date context most tests use: French short dates, today fixed.
struct DateFixture {
    explicit DateFixture(int year = 2003, int month = 2, int day = 14)
        : clock(Day(year, month, day)), dates(TLocaleDates::French(), clock) {}
    void SetToday(int year, int month, int day) { clock.Set(Day(year, month, day)); }

    TFixedClock clock;
    TDateText dates;
};

}  // namespace veltrac::test
