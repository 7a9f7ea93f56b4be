#include "app/StopSave.h"

#include "core/FileSession.h"
#include "core/Log.h"
#include "core/Recovery.h"
#include "platform/Dialogs.h"
#include "ui/NotesSaver.h"

#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace veltrac {

namespace {

// No box can be shown on the way out: the log says where other writers' versions are, and
// the next start tells them.
void LogNotices(TFileSession& files) {
    const std::vector<std::string> notices = files.TakeNotices();
    for (const std::string& notice : notices) {
        Log(notice);
    }
    if (!files.KeepNoticesForNextStart(notices)) {
        Log("the next start cannot tell of them");
    }
}

}  // namespace

std::filesystem::path SaveOrKeepCopy(TNotesSaver& saver, TFileSession& files) {
    try {
        saver.Save();
        LogNotices(files);
        return {};
    } catch (const std::exception& e) {
        LogNotices(files);
        Log(e.what());
    }
    // The copy holds the latest typing: the draft goes (keptElsewhere).
    return saver.KeepCopy();
}

bool SaveOrKeepCopyInRecovery(TNotesSaver& saver, TFileSession& files) {
    try {
        const std::filesystem::path copy = SaveOrKeepCopy(saver, files);
        if (!copy.empty()) {
            Log("notes kept in " + copy.string());
        }
        return true;
    } catch (const std::exception& e) {
        Log(std::string("no copy of the notes could be kept: ") + e.what());
        return false;
    }
}

void SaveAndEnd(TNotesSaver& saver, TFileSession& files) {
    const int status = SaveOrKeepCopyInRecovery(saver, files) ? 0 : 1;
    std::fflush(nullptr);
    // Whatever loop or box is running: nothing is left to do, and unwinding nested loops
    // would only give them a chance to show more.
    ::_exit(status);
}

void TellRecoveryCopies(IDialogs& dialogs, const TFileSession& files) {
    const auto copies = files.CopiesToTell();
    if (!copies.empty()) {
        dialogs.ShowMessage(RecoveryCopiesMessage(copies));
    }
    for (const std::string& notice : files.NoticesOfEarlierRuns()) {
        dialogs.ShowError(notice);
    }
}

}  // namespace veltrac
