#pragma once

#include <filesystem>

namespace veltrac {
class TFileSession;
}

namespace veltrac {
class IDialogs;
}

namespace veltrac {

class TNotesSaver;

// A stop request (a signal, the end of the desktop session) ends the program whatever it
// shows: no box is opened and none is waited for. Both files are saved; when that fails,
// what the window holds is kept as a copy in the recovery folder instead. A checkpoint of the
// desktop session saves the same way and leaves the program running as it was.

// Saves, else writes the copy under the session's recovery root. Returns the copy's folder,
// empty when the save succeeded; raises the copy's EFileError when that fails too.
std::filesystem::path SaveOrKeepCopy(TNotesSaver& saver, TFileSession& files);

// SaveOrKeepCopy, what happened told on the standard error (other writers' versions kept
// included). Returns whether the notes are safe on disk (saved, or copied); opens no box.
bool SaveOrKeepCopyInRecovery(TNotesSaver& saver, TFileSession& files);

// SaveOrKeepCopyInRecovery, then ends the process at once (status 0 when the notes are safe
// on disk, 1 when they could not be written anywhere).
[[noreturn]] void SaveAndEnd(TNotesSaver& saver, TFileSession& files);

// Says once where the copies an earlier stop kept for this data folder are.
void TellRecoveryCopies(IDialogs& dialogs, const TFileSession& files);

}  // namespace veltrac
