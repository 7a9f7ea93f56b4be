// Preloaded into a program to make its file calls fail on purpose. Only the calls on files in
// the folders of VELTRAC_FAULT_DIRS (separated by ':') count, and only while the program has
// armed the shim (veltrac_faults_arm). Environment:
//   VELTRAC_FAULT_AT     the number of the counted call that fails (1 for the first); 0: none
//   VELTRAC_FAULT_ERRNO  the error it fails with (a number)
//   VELTRAC_FAULT_READS  a number: every counted read fails with that error instead
//   VELTRAC_FAULT_LOG    a file that receives, at the end, one line per counted call
// A failed close still closes (as the system does); every other failed call does nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_DIRS 8
// Calls past this number are still counted and can still fail; they only leave no line in the log.
#define MAX_LOG 4096

// Absolute folder names, compared as plain text, so each belongs here without a trailing slash:
// Watched looks for the slash right after the name.
static char dirs[MAX_DIRS][PATH_MAX];
static int dirCount;
static int armed;
// One count for all kinds of call together. Arming or disarming does not reset it, so the
// numbering runs on through a later armed stretch.
static long counted;
static long failAt;
static int failErrno = EIO;
static int readErrno;
static const char* logPath;
static char* logLines[MAX_LOG];
// Set while Fails writes its log line, so that a file call made by that work passes straight
// through instead of being counted or calling Fails again. It is per thread, so calls of other
// threads still count meanwhile.
static __thread int inside;

// Exported because the program finds it by name with dlsym, which lets the same program also run
// without the shim.
__attribute__((visibility("default"))) void veltrac_faults_arm(int on) {
    armed = on;
}

// Runs when the library is loaded, before main, so the settings are in place by the time the
// program can arm the shim.
__attribute__((constructor)) static void Start(void) {
    const char* list = getenv("VELTRAC_FAULT_DIRS");
    // Takes one entry per turn: "/tmp/a:/tmp/b" stores "/tmp/a", moves past the ':', stores
    // "/tmp/b" and stops, as no ':' is left. Empty entries are skipped, and entries after the
    // eighth stored one are ignored.
    while (list != NULL && *list != '\0' && dirCount < MAX_DIRS) {
        const char* end = strchr(list, ':');
        const size_t n = end != NULL ? (size_t)(end - list) : strlen(list);
        if (n > 0 && n < PATH_MAX) {
            memcpy(dirs[dirCount], list, n);
            dirs[dirCount][n] = '\0';
            ++dirCount;
        }
        list = end != NULL ? end + 1 : NULL;
    }
    const char* at = getenv("VELTRAC_FAULT_AT");
    // 0 matches no call, since the count is already at least 1 when Fails compares them.
    failAt = at != NULL ? atol(at) : 0;
    const char* code = getenv("VELTRAC_FAULT_ERRNO");
    if (code != NULL) {
        failErrno = atoi(code);
    }
    const char* reads = getenv("VELTRAC_FAULT_READS");
    readErrno = reads != NULL ? atoi(reads) : 0;
    logPath = getenv("VELTRAC_FAULT_LOG");
}

// Runs at a normal exit; a process ended by _exit or a signal leaves no log.
__attribute__((destructor)) static void End(void) {
    if (logPath == NULL) {
        return;
    }
    FILE* out = fopen(logPath, "w");
    if (out == NULL) {
        return;
    }
    for (long i = 0; i < counted && i < MAX_LOG; ++i) {
        // A line whose copy could not be allocated prints as "?", which keeps line N of the log
        // the Nth counted call.
        fprintf(out, "%s\n", logLines[i] != NULL ? logLines[i] : "?");
    }
    fclose(out);
}

static int Watched(const char* path) {
    for (int i = 0; i < dirCount; ++i) {
        const size_t n = strlen(dirs[i]);
        // The name must end at a path separator: "/tmp/a" covers "/tmp/a" itself and "/tmp/a/x"
        // but not "/tmp/ab".
        if (strncmp(path, dirs[i], n) == 0 && (path[n] == '/' || path[n] == '\0')) {
            return 1;
        }
    }
    return 0;
}

static void PathOfFd(int fd, char* out) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, PATH_MAX - 1);
    // readlink adds no terminator, hence the byte kept free above. A descriptor that is not open
    // gives an empty path, which no folder matches.
    out[n > 0 ? n : 0] = '\0';
}

// Builds the path by joining text, without resolving links or "..": "x" with the current folder
// "/tmp/a" becomes "/tmp/a/x". An absolute name ignores dirfd, as the system calls do.
static void PathAt(int dirfd, const char* name, char* out) {
    if (name == NULL) {
        out[0] = '\0';
        return;
    }
    if (name[0] == '/') {
        if (snprintf(out, PATH_MAX, "%s", name) >= PATH_MAX) {
            out[0] = '\0';
        }
        return;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (getcwd(base, sizeof base) == NULL) {
            base[0] = '\0';
        }
    } else {
        PathOfFd(dirfd, base);
    }
    if (snprintf(out, PATH_MAX, "%s/%s", base, name) >= PATH_MAX) {
        out[0] = '\0';  // too long for any of the folders watched
    }
}

// Whether this call, on `path`, is the one to fail; it is counted when it concerns the folders.
static int Fails(const char* call, const char* path, int* error) {
    if (!armed || inside || !Watched(path)) {
        return 0;
    }
    inside = 1;
    ++counted;
    if (counted <= MAX_LOG) {
        char line[PATH_MAX + 64];
        if (snprintf(line, sizeof line, "%s %s", call, path) < 0) {
            line[0] = '\0';
        }
        logLines[counted - 1] = strdup(line);
    }
    inside = 0;
    // Reads are counted and logged before this test, so the numbering is the same with or without
    // this mode.
    if (readErrno != 0 && strcmp(call, "read") == 0) {
        *error = readErrno;
        return 1;
    }
    *error = failErrno;
    // Equality, so a single call fails: with 3, calls 1 and 2 pass, 3 fails and 4 passes again,
    // which shows what the program does after the error.
    return counted == failAt;
}

// Finds the next definition after this library's own; calling the function by its plain name would
// come back into the wrapper.
#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// The return leaves the wrapper itself, so the real call is not made. errno is set last because
// finding the path and logging may change it. The locals end in "_" so that they do not hide an
// argument named path.
#define FAIL_PATH(call, dirfd, name, ...)        \
    do {                                         \
        char path_[PATH_MAX];                    \
        int error_ = 0;                          \
        if (!inside) {                           \
            PathAt((dirfd), (name), path_);      \
            if (Fails(call, path_, &error_)) {   \
                errno = error_;                  \
                return __VA_ARGS__;              \
            }                                    \
        }                                        \
    } while (0)

// The path is looked up at each call, so descriptors opened before arming count too.
#define FAIL_FD(call, fd, ...)                   \
    do {                                         \
        char path_[PATH_MAX];                    \
        int error_ = 0;                          \
        if (!inside) {                           \
            PathOfFd((fd), path_);               \
            if (Fails(call, path_, &error_)) {   \
                errno = error_;                  \
                return __VA_ARGS__;              \
            }                                    \
        }                                        \
    } while (0)

static mode_t ModeArgument(int flags, va_list args) {
    // The mode may be read only when the caller passed one. O_TMPFILE shares a bit with
    // O_DIRECTORY, so all its bits are compared.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int)
                                                                       : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    FAIL_PATH("open", AT_FDCWD, path, -1);
    return REAL(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    // Logged as "open" too, so the log reads the same whichever variant the program calls.
    FAIL_PATH("open", AT_FDCWD, path, -1);
    return REAL(open64)(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    FAIL_PATH("openat", dirfd, path, -1);
    return REAL(openat)(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    FAIL_PATH("openat", dirfd, path, -1);
    return REAL(openat64)(dirfd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
    // Fails compares this name to recognise reads, so the two spellings must stay equal.
    FAIL_FD("read", fd, -1);
    return REAL(read)(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    FAIL_FD("write", fd, -1);
    return REAL(write)(fd, buffer, size);
}

int fsync(int fd) {
    FAIL_FD("fsync", fd, -1);
    return REAL(fsync)(fd);
}

int fdatasync(int fd) {
    FAIL_FD("fdatasync", fd, -1);
    return REAL(fdatasync)(fd);
}

int close(int fd) {
    char path[PATH_MAX];
    int error = 0;
    int fails = 0;
    if (!inside) {
        // Taken before the real close, after which the descriptor no longer leads to a path.
        PathOfFd(fd, path);
        fails = Fails("close", path, &error);
    }
    const int result = REAL(close)(fd);
    if (fails) {
        // Set after the real close, which could otherwise overwrite it.
        errno = error;
        return -1;
    }
    return result;
}

int fstat(int fd, struct stat* st) {
    FAIL_FD("fstat", fd, -1);
    return REAL(fstat)(fd, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    FAIL_PATH("fstatat", dirfd, path, -1);
    return REAL(fstatat)(dirfd, path, st, flags);
}

int fchmod(int fd, mode_t mode) {
    FAIL_FD("fchmod", fd, -1);
    return REAL(fchmod)(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    FAIL_FD("fchown", fd, -1);
    return REAL(fchown)(fd, owner, group);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    FAIL_FD("fsetxattr", fd, -1);
    return REAL(fsetxattr)(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name) {
    FAIL_FD("fremovexattr", fd, -1);
    return REAL(fremovexattr)(fd, name);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
    FAIL_PATH("faccessat", dirfd, path, -1);
    return REAL(faccessat)(dirfd, path, mode, flags);
}

int renameat(int olddir, const char* oldpath, int newdir, const char* newpath) {
    // The destination decides: a move into a watched folder counts, a move out of one does not.
    FAIL_PATH("renameat", newdir, newpath, -1);
    return REAL(renameat)(olddir, oldpath, newdir, newpath);
}

int renameat2(int olddir, const char* oldpath, int newdir, const char* newpath,
              unsigned int flags) {
    FAIL_PATH("renameat2", newdir, newpath, -1);
    return REAL(renameat2)(olddir, oldpath, newdir, newpath, flags);
}

int rename(const char* oldpath, const char* newpath) {
    FAIL_PATH("rename", AT_FDCWD, newpath, -1);
    return REAL(rename)(oldpath, newpath);
}

int unlinkat(int dirfd, const char* path, int flags) {
    FAIL_PATH("unlinkat", dirfd, path, -1);
    return REAL(unlinkat)(dirfd, path, flags);
}

int unlink(const char* path) {
    FAIL_PATH("unlink", AT_FDCWD, path, -1);
    return REAL(unlink)(path);
}

int mkdir(const char* path, mode_t mode) {
    // Creating a watched folder itself counts as well, since Watched accepts the exact name.
    FAIL_PATH("mkdir", AT_FDCWD, path, -1);
    return REAL(mkdir)(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    FAIL_PATH("mkdirat", dirfd, path, -1);
    return REAL(mkdirat)(dirfd, path, mode);
}
