/*
 * Keeps notes and settings that did not reach the data folder, as dated copies under a recovery
 * root and as one draft per data folder. A marker file in each holds the canonical path of the
 * data folder it stands for. WriteDraft renews the draft; AdoptDraft later removes it if it
 * differs in nothing the user could have typed, or renames it to a dated copy.
 * RecoveryCopiesToTell lists the marked copies and removes their markers, so adoption has to come
 * before it for an adopted draft to be in the list.
 */
#include "core/Recovery.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/ProfileFile.h"
#include "core/Settings.h"
#include "core/TextLines.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace veltrac {

namespace {

// Marks a copy the user has not been told of; holds the data folder it stands for.
constexpr const char* kUntoldMarker = ".a-signaler";

// The one form in which data folders are written to markers, compared and hashed. A path that
// skipped it, say one going through a symbolic link, would not match its own copies or draft.
std::filesystem::path SameFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : canonical;
}

// Marks a draft; holds the data folder it stands for.
constexpr const char* kDraftMarker = ".dossier";

void WriteInto(const std::filesystem::path& path, std::string_view bytes) {
    // A copy in place whose folder was not synced is still the best there is.
    const TFileWriteStatus status = ReplaceFileAtomically(path, bytes);
    if (status != TFileWriteStatus::Ok && status != TFileWriteStatus::NotSynced) {
        throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
    }
}

// The name of a copy's folder, suffixed after the first: "<stamp>", "<stamp>-2", ...
std::filesystem::path CopyFolder(const std::filesystem::path& root, const std::string& stamp,
                                 int attempt) {
    return root / (attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
}
// The last suffix tried is "-99"; this bounds both searches for a free name.
constexpr int kCopyAttempts = 99;

void MakePrivateFolder(const std::filesystem::path& folder) {
    // The mode applies only to a folder created here. One already there is accepted as it is,
    // which lets WriteDraft run again over the same draft.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw EFileError(FormatMessage(kCannotCreateFile, folder.string()));
    }
}

std::optional<timespec> ModifiedAt(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return st.st_mtim;
}

bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

std::filesystem::path RecoveryRootFrom(const char* xdgDataHome, const char* home,
                                       const char* passwordHome) {
    // Null, empty and relative values are all passed over, and the next candidate is tried.
    const auto absolute = [](const char* path) { return path != nullptr && *path == '/'; };
    std::filesystem::path base;
    if (absolute(xdgDataHome)) {
        base = xdgDataHome;
    } else if (absolute(home)) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else if (absolute(passwordHome)) {
        base = std::filesystem::path(passwordHome) / ".local" / "share";
    } else {
        // An empty path means no root: the writing functions refuse it as not absolute, and the
        // reading ones find nothing.
        return {};
    }
    return base / "Veltrac" / "recovery";
}

std::filesystem::path RecoveryRoot() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (auto root = RecoveryRootFrom(xdgDataHome, home, nullptr); !root.empty()) {
        return root;  // the password database is asked only when the desktop says nothing
    }
    std::string passwordHome;
    struct passwd entry {};
    struct passwd* found = nullptr;
    // Holds the strings that entry points to. Should it be too small, getpwuid_r fails, the
    // password home stays empty and RecoveryRootFrom passes over it.
    std::vector<char> buffer(16384);
    // A user without an entry gives a return of 0 with found null, so both have to be tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        passwordHome = found->pw_dir;
    }
    return RecoveryRootFrom(xdgDataHome, home, passwordHome.c_str());
}

std::string RecoveryStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    // Fixed-width fields from year down to second make name order follow local time, which the
    // sort in RecoveryCopiesToTell relies on.
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

std::filesystem::path WriteRecoveryCopy(const TNoteBook& book,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& root,
                                        const std::string& stamp) {
    if (!root.is_absolute()) {
        throw EFileError(kPasDeDossierDeSecours);
    }
    std::error_code ec;
    // The error is not looked at: if the root is still missing, the mkdir below fails with
    // something other than EEXIST and throws.
    std::filesystem::create_directories(root, ec);
    std::filesystem::path folder;
    for (int n = 1;; ++n) {
        folder = CopyFolder(root, stamp, n);
        // mkdir tests and takes the name in one step, so two processes with the same stamp cannot
        // end up in one folder.
        if (::mkdir(folder.c_str(), 0700) == 0) {
            break;
        }
        if (errno != EEXIST || n >= kCopyAttempts) {
            throw EFileError(FormatMessage(kCannotCreateFile, folder.string()));
        }
    }

    const TRecoveryFiles files =
        RecoveryFiles(book, ReadWholeFile(dataFolder / kSettingsFileName).value_or(std::string()));
    // Written first: if this throws, the folder has no marker and is not announced as a copy.
    WriteInto(folder / kNotesFileName, files.notes);
    // The notes are safe: from now on the copy is told, even should its settings fail.
    WriteInto(folder / kUntoldMarker, SameFolder(dataFolder).string());
    WriteInto(folder / kSettingsFileName, files.settings);
    return folder;
}

std::vector<std::filesystem::path> RecoveryCopiesToTell(const std::filesystem::path& root,
                                                        const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) {
        return copies;
    }
    const std::string wanted = SameFolder(dataFolder).string();
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::filesystem::path marker = entry.path() / kUntoldMarker;
        // A folder without a marker reads as empty text and does not match; the parent folder of
        // the drafts is passed over this way.
        if (ReadWholeFile(marker).value_or(std::string()) == wanted) {
            copies.push_back(entry.path());
        }
    }
    // Their names are dates: in name order is oldest first.
    std::sort(copies.begin(), copies.end());
    // Listing uses the copies up: the caller has to show the result, as a second call no longer
    // returns them. A marker that cannot be removed raises nothing, and its copy is told again.
    for (const auto& copy : copies) {
        std::filesystem::remove(copy / kUntoldMarker, ec);
    }
    return copies;
}

std::string RecoveryCopiesMessage(const std::vector<std::filesystem::path>& copies) {
    // An empty list would get the plural text with no folder after it, so the caller tests for
    // that first.
    std::string message =
        copies.size() == 1
            ? "Veltrac n'a pas pu enregistrer vos notes lors de son dernier arrêt. Une copie de "
              "vos notes et de vos réglages a été gardée dans le dossier :"
            : "Veltrac n'a pas pu enregistrer vos notes lors de ses derniers arrêts. Des copies "
              "de vos notes et de vos réglages ont été gardées dans les dossiers :";
    for (const auto& copy : copies) {
        message += "\r" + copy.string();
    }
    return message;
}

TRecoveryFiles RecoveryFiles(const TNoteBook& book, std::string_view oldSettings) {
    const std::optional<TSavableBook> fixed = SavableBook(book);
    // Refers into fixed when it has a value, so fixed must live as long as writable is used. No
    // value is taken to mean that the book can be written as it stands.
    const TNoteBook& writable = fixed ? fixed->book : book;
    auto settings = SettingsFileBytes(writable, oldSettings);
    if (!settings) {
        // The old file's own lines cannot take the values: the program's keys alone.
        settings = SettingsFileBytes(writable, {});
    }
    return {*NotesFileBytes(writable), *settings};
}

TNoteBook UnsavedBook(const TUnsavedState& state) {
    TNoteBook book = state.book;
    for (int k = 1; k <= kNoteCount; ++k) {
        // No value means that the note was not typed in and keeps the book's lines; an empty text
        // means that it was emptied.
        const std::optional<std::string>& typed = state.texts.at(static_cast<std::size_t>(k - 1));
        if (!typed) {
            continue;
        }
        std::vector<std::string>& lines = book.Note(k).Lignes;
        lines.clear();
        const std::string& text = *typed;
        if (text.empty()) {
            continue;
        }
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            // On the last line end is npos, and end - start is a huge count that substr cuts to
            // what is left. "a\n\nb" gives "a", "" and "b".
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        // As in the text area: a line break at the very end adds no empty last line.
        if (text.back() == '\n') {
            // "a\n" was split into "a" and "", and only "a" stays; "\n" alone leaves one empty
            // line.
            lines.pop_back();
        }
    }
    return book;
}

std::filesystem::path DraftFolder(const std::filesystem::path& root,
                                  const std::filesystem::path& dataFolder) {
    // 64-bit FNV-1a of the folder's canonical path: short, stable, the same for every way
    // of naming the folder.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The bytes must be unsigned: a negative char would be sign-extended and change the upper bits
    // of the hash. Any change to this loop or to SameFolder renames the drafts, and those already
    // on disk would not be found.
    for (const unsigned char c : SameFolder(dataFolder).string()) {
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminator.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return root / "draft" / name;
}

void WriteDraft(const TRecoveryFiles& files, const std::filesystem::path& folder,
                const std::filesystem::path& dataFolder) {
    // Relies on the shape DraftFolder builds, root / "draft" / name, with the root two levels up.
    const std::filesystem::path root = folder.parent_path().parent_path();
    if (!root.is_absolute()) {
        throw EFileError(kPasDeDossierDeSecours);
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    MakePrivateFolder(folder.parent_path());
    MakePrivateFolder(folder);
    // Needs a name of its own, as the array below holds only views of it.
    const std::string marker = SameFolder(dataFolder).string();
    // The marker goes first: AdoptDraft passes over a folder without it, so a first draft cut
    // short after its notes can still be recognised.
    const std::pair<const char*, std::string_view> written[] = {
        {kDraftMarker, marker},
        {kNotesFileName, files.notes},
        {kSettingsFileName, files.settings},
    };
    for (const auto& [name, bytes] : written) {
        const std::filesystem::path path = folder / name;
        WriteInto(path, bytes);
        // Created under the umask inside a folder of the user's alone; private from now on.
        ::chmod(path.c_str(), 0600);
    }
}

void RemoveDraft(const std::filesystem::path& folder) {
    // The marker goes last. If removal stops halfway, AdoptDraft still recognises the folder,
    // finds neither notes nor settings in it and removes it then.
    for (const char* name : {kNotesFileName, kSettingsFileName, kDraftMarker}) {
        ::unlink((folder / name).c_str());
    }
    // rmdir takes only an empty folder, so temporaries left by an interrupted write have to go
    // first. With anything else inside, the folder stays.
    RemoveLeftoverTemporaries(folder / kNotesFileName);
    RemoveLeftoverTemporaries(folder / kSettingsFileName);
    RemoveLeftoverTemporaries(folder / kDraftMarker);
    ::rmdir(folder.c_str());
}

namespace {

// The notes file's lines as a save would write them: grouped by note, others dropped.
std::string NoteLinesByNote(std::string_view bytes) {
    std::array<std::string, kNoteCount> notes;
    ForEachTextLine(bytes, [&notes](std::string_view line, std::string_view) {
        if (IsNoteLine(line)) {
            // Lines keep their tag and get one kind of ending. "N2!b", "N1!a", "N2!c" becomes
            // "N1!a", "N2!b", "N2!c", so the order of the notes in the file and its line endings
            // do not count as a difference.
            notes.at(static_cast<std::size_t>(line[1] - '1')).append(line).append("\r\n");
        }
    });
    std::string all;
    for (const std::string& note : notes) {
        all += note;
    }
    return all;
}

}  // namespace

bool DraftHoldsTyping(std::string_view draftNotes, std::string_view draftSettings,
                      std::string_view dataNotes, std::string_view dataSettings) {
    if (NoteLinesByNote(draftNotes) != NoteLinesByNote(dataNotes)) {
        return true;
    }
    using namespace settings_keys;
    // Only these values and the per-note ones below count as typing. A setting left out can differ
    // and the draft is still removed, so a new one that the user can change belongs here.
    std::vector<std::pair<std::string, std::string>> keys = {
        {kValeurSection, kValeurEcheance}, {kOptionsSection, kCouleurFond},
        {kOptionsSection, kPoliceNom},     {kOptionsSection, kPoliceCouleur},
        {kOptionsSection, kPoliceTaille},  {kConfigurationSection, kRappel},
    };
    for (int k = 1; k <= kNoteCount; ++k) {
        keys.emplace_back(kEcheanceSection, DatNKey(k));
        keys.emplace_back(kTitreSection, TitreKey(k));
    }
    const TProfileFile draft(draftSettings);
    const TProfileFile data(dataSettings);
    return std::any_of(keys.begin(), keys.end(), [&draft, &data](const auto& key) {
        // Compares optionals: a missing key differs from a key with an empty value, while letter
        // case in names and blanks around values make no difference.
        return draft.Read(key.first, key.second) != data.Read(key.first, key.second);
    });
}

std::optional<std::filesystem::path> AdoptDraft(const std::filesystem::path& root,
                                                const std::filesystem::path& dataFolder) {
    if (!root.is_absolute()) {
        return std::nullopt;
    }
    const std::filesystem::path draft = DraftFolder(root, dataFolder);
    // Another data folder's draft under the same name would not be ours to take.
    if (ReadWholeFile(draft / kDraftMarker) != SameFolder(dataFolder).string()) {
        // Also the way out when there is no draft: a marker that was not read has no value, which
        // differs from every path.
        return std::nullopt;
    }
    // Ends as the later of the two files' times, and either file is enough. The copy is thus named
    // after the last write of the draft, not after its adoption.
    std::optional<timespec> written = ModifiedAt(draft / kNotesFileName);
    if (const auto settings = ModifiedAt(draft / kSettingsFileName);
        settings && (!written || Later(*settings, *written))) {
        written = settings;
    }
    // A file that cannot be read counts as empty: when the data folder has no notes file, one note
    // line in the draft is enough to keep it.
    const auto text = [](const std::filesystem::path& path) {
        return ReadWholeFile(path).value_or(std::string());
    };
    if (!written || !DraftHoldsTyping(text(draft / kNotesFileName), text(draft / kSettingsFileName),
                                      text(dataFolder / kNotesFileName),
                                      text(dataFolder / kSettingsFileName))) {
        RemoveDraft(draft);
        return std::nullopt;
    }
    const std::string stamp = RecoveryStamp(written->tv_sec);
    for (int n = 1; n <= kCopyAttempts; ++n) {
        const std::filesystem::path copy = CopyFolder(root, stamp, n);
        // Moves the whole folder in one step. Without RENAME_NOREPLACE, an empty folder already
        // bearing that name would be replaced.
        if (::renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) {
            ::unlink((copy / kDraftMarker).c_str());
            // From here on the folder is an ordinary copy, which RecoveryCopiesToTell finds by
            // this marker.
            WriteInto(copy / kUntoldMarker, SameFolder(dataFolder).string());
            return copy;
        }
        // Only a taken name is worth another suffix; other errors go straight to the throw below.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            break;
        }
    }
    throw EFileError(FormatMessage(kCannotCreateFile, (root / stamp).string()));
}

std::filesystem::path AdoptDraftOrLeaveIt(const std::filesystem::path& root,
                                          const std::filesystem::path& dataFolder,
                                          std::string& failure) {
    try {
        // The path of the copy is not needed here, as its marker leads RecoveryCopiesToTell to it.
        AdoptDraft(root, dataFolder);
        return root;
    } catch (const std::exception& e) {
        failure = e.what();
        // With this empty root WriteDraft throws before it writes, so the draft that could not be
        // adopted is not written over by a new one.
        return {};
    }
}

}  // namespace veltrac
