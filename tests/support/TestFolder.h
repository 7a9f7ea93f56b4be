#pragma once

#include <filesystem>
#include <string>

namespace veltrac::test {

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

}  // namespace veltrac::test
