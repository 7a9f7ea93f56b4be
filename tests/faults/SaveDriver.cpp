// A run of the program's file session without its window, for the fault injection test:
// the start's reading, then one save as a validation or a stop makes it, what the user would
// be told written on the standard output.
//   fault_save_driver validation|stop|read DATA RECOVERY
// "read": the reading alone is armed; the save after it is not.
#include "DateFixture.h"
#include "core/Errors.h"
#include "core/FileSession.h"
#include "core/Settings.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Memory runs out for any allocation above VELTRAC_LARGEST_ALLOCATION bytes, as it does for a
// large file under a tight limit (the sanitizers' own allocator would end the process
// instead of failing the allocation).
namespace {

std::size_t LargestAllocation() {
    static const std::size_t largest = [] {
        const char* text = std::getenv("VELTRAC_LARGEST_ALLOCATION");
        return text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
    }();
    return largest;
}

void* Allocate(std::size_t size) {
    if (LargestAllocation() != 0 && size > LargestAllocation()) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

void Arm(int on) {
    using TArm = void (*)(int);
    if (auto arm = reinterpret_cast<TArm>(::dlsym(RTLD_DEFAULT, "veltrac_faults_arm"))) {
        arm(on);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s validation|stop|read DATA RECOVERY\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    using namespace veltrac;
    test::DateFixture f;
    TNoteBook book(f.dates);
    TFileSession files(argv[2], argv[3]);
    Arm(mode == "read");
    try {
        files.Read(book);
    } catch (const EFileError& e) {
        std::printf("read error: %s\n", e.Message().c_str());
    }
    if (const auto& error = files.SettingsError()) {
        std::printf("read error: %s\n", error->c_str());
    }
    Arm(mode != "read");
    book.Note(1).Titre = "nouveau";
    book.Note(1).Lignes = {"nouvelle note"};
    int status = 0;
    try {
        files.Save(book);
        std::printf("saved\n");
    } catch (const EFileError& e) {
        std::printf("error: %s\n", e.Message().c_str());
        if (mode == "stop") {
            // As the stop does: the typing goes into a copy when the files cannot take it.
            try {
                std::printf("copy: %s\n", files.KeepRecoveryCopy(book).c_str());
            } catch (const EFileError& copyError) {
                std::printf("lost: %s\n", copyError.Message().c_str());
                status = 1;
            }
        }
    }
    for (const std::string& notice : files.TakeNotices()) {
        std::printf("notice: %s\n", notice.c_str());
    }
    Arm(0);
    return status;
}
