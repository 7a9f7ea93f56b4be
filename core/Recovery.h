#pragma once

#include "core/NoteBook.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

// When the program must end (stop signal, end of the session) and its save fails, what the
// user typed is not lost: the notes file and the settings file, in their usual formats, go
// into a folder of the user's, and the next start says where.

// $XDG_DATA_HOME/Veltrac/recovery, else <home>/.local/share/Veltrac/recovery, the home being
// $HOME, else the user's home in the password database. Only absolute paths count: empty
// when none is known, and a copy is then refused rather than written in the current folder.
std::filesystem::path RecoveryRoot();
// The same choice from given values (null or relative: not known).
std::filesystem::path RecoveryRootFrom(const char* xdgDataHome, const char* home,
                                       const char* passwordHome);

// Why no copy can be kept when RecoveryRoot() is empty.
inline constexpr const char* kPasDeDossierDeSecours =
    "Aucun dossier personnel connu où garder une copie des notes (ni XDG_DATA_HOME, ni HOME, "
    "ni le dossier de l'utilisateur)";

// The name of a copy's folder: the local date and time, "2003-02-14_10-30-00".
std::string RecoveryStamp(std::time_t when);

// Writes the book into a new folder `root`/`stamp` (a suffix keeps an existing one), readable
// by the user only, and notes which data folder it stands for as soon as the notes are in
// (a copy whose settings fail is still told). The settings lines the data folder's settings
// file holds beyond the program's own are kept when it can be read. Characters the code page
// cannot hold become "?". Returns the new folder; raises EFileError (the root must be an
// absolute path).
std::filesystem::path WriteRecoveryCopy(const TNoteBook& book,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& root,
                                        const std::string& stamp);

// The copies of `dataFolder` the user has not been told of yet, oldest first; each is marked
// told as it is returned.
std::vector<std::filesystem::path> RecoveryCopiesToTell(const std::filesystem::path& root,
                                                        const std::filesystem::path& dataFolder);

// What the start says about those copies.
std::string RecoveryCopiesMessage(const std::vector<std::filesystem::path>& copies);

// The two files of a copy, in the program's formats: characters the code page cannot hold
// become "?", and the lines of `oldSettings` (the data folder's settings file) beyond the
// program's own are kept when they can take the values.
struct TRecoveryFiles {
    std::string notes;
    std::string settings;
};
TRecoveryFiles RecoveryFiles(const TNoteBook& book, std::string_view oldSettings);

// ---- the draft of unsaved typing ----
// A moment after the last edit, what the window holds goes into a draft: the two files in the
// program's formats, in a folder of the user's own under the recovery root, one per data
// folder (two installs never share one). A save removes it. A start that finds a draft newer
// than the data files keeps it as a recovery copy, told like the copy of a failed stop.

// What the window holds: the book's values, and each note's text as typed (its paragraphs,
// which the draft's notes file holds one a line, without the display's wrapping). A note
// without a text is one the window shows as the book's lines, which then stand.
struct TUnsavedState {
    TNoteBook book;
    std::array<std::optional<std::string>, kNoteCount> texts;  // UTF-8, paragraphs joined by "\n"
};
// The book of that state, each note with a text having its paragraphs as lines.
TNoteBook UnsavedBook(const TUnsavedState& state);

// root/draft/<16 hexadecimal digits naming the data folder>.
std::filesystem::path DraftFolder(const std::filesystem::path& root,
                                  const std::filesystem::path& dataFolder);

// Writes a draft's files into `folder`, created readable by the user only, each file replaced
// atomically and synced, mode 0600, with the data folder it stands for. Raises EFileError.
void WriteDraft(const TRecoveryFiles& files, const std::filesystem::path& folder,
                const std::filesystem::path& dataFolder);

// Removes a draft folder with the files the program puts there (nothing else).
void RemoveDraft(const std::filesystem::path& folder);

// Whether a draft's files hold what the data files do not, by content and never by time (a
// file server's clock or a sync tool's copy says nothing of what was typed): the notes'
// lines, note by note, and every stored value of the settings but the reference date, which
// each start sets anew. Missing files hold nothing.
bool DraftHoldsTyping(std::string_view draftNotes, std::string_view draftSettings,
                      std::string_view dataNotes, std::string_view dataSettings);

// At start: the draft of `dataFolder` becomes a copy root/<the draft's date and time> to be
// told once, when it holds typing the data files do not; another is removed (a save holds its
// typing). Returns the copy.
std::optional<std::filesystem::path> AdoptDraft(const std::filesystem::path& root,
                                                const std::filesystem::path& dataFolder);

// At start: AdoptDraft, and the root this run's own drafts go under. A draft that cannot be
// taken stays as it is for a later start, and this run keeps no draft (an empty root), since
// its own would replace it; `failure` then says why.
std::filesystem::path AdoptDraftOrLeaveIt(const std::filesystem::path& root,
                                          const std::filesystem::path& dataFolder,
                                          std::string& failure);

}  // namespace veltrac
