/*
 * Gives a test a scratch folder that lasts as long as its object, with files written and read in
 * binary so that CR LF line ends survive. A test may lay a tmpfs or ramfs over the folder; a
 * refused mount comes back as text instead of an exception, so the test can skip. The flag set by
 * a successful mount tells the destructor to unmount before it deletes.
 */
#include "TestFolder.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace veltrac::test {

TestFolder::TestFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "veltrac-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    // mkdtemp has replaced the X's inside tmpl, so the path is taken after the call.
    path_ = tmpl;
}

TestFolder::~TestFolder() {
    if (mounted_) {
        const std::string cmd = "umount '" + path_.string() + "' 2>/dev/null";
        [[maybe_unused]] const int rc = std::system(cmd.c_str());
    }
    // With an error_code, a failed removal does not throw out of the destructor, which would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TestFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + name);
    }
}

std::string TestFolder::Read(const std::string& name) const {
    return ReadFile(path_ / name);
}

bool TestFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

std::string TestFolder::Listing() const {
    return ListFolder(path_);
}

std::string ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no fixed order; sorted, files b and a always list as "a b".
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) {
        out += (out.empty() ? "" : " ") + n;
    }
    return out;
}

namespace {

std::string Mount(const std::filesystem::path& at, const std::string& typeAndOptions) {
    if (::geteuid() != 0) {
        return "not running as root: cannot mount a file system";
    }
    // The source name travels inside typeAndOptions: 64 kilobytes give "mount -t tmpfs -o size=64k
    // tmpfs" and then the quoted folder.
    const std::string cmd = "mount -t " + typeAndOptions + " '" + at.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) {
        return "mount (" + typeAndOptions + ") was refused (no CAP_SYS_ADMIN here)";
    }
    return {};
}

}  // namespace

std::string TestFolder::MountTmpfs(int kilobytes) {
    std::string why = Mount(path_, "tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs");
    mounted_ = why.empty();
    return why;
}

std::string TestFolder::MountRamfs() {
    std::string why = Mount(path_, "ramfs ramfs");
    mounted_ = why.empty();
    return why;
}

std::string TestFolder::RemountReadOnly() {
    // This changes the mount already on the folder and leaves mounted_ alone, so the destructor
    // still unmounts it.
    const std::string cmd = "mount -o remount,ro '" + path_.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0 ? std::string() : "remount read-only was refused";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream s;
    // An empty file inserts nothing and sets the failbit of s, yet str() still returns the empty
    // string.
    s << in.rdbuf();
    return s.str();
}

}  // namespace veltrac::test
