#include "ui/StopSave.h"

#include "core/FileSession.h"
#include "core/Recovery.h"
#include "platform/Dialogs.h"
#include "ui/Unit1.h"

#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace veltrac::ui {

namespace {

// No box can be shown on the way out: the log says where other writers' versions are, and
// the next start tells them.
void LogNotices(TFileSession& files) {
    const std::vector<std::string> notices = files.TakeNotices();
    for (const std::string& notice : notices) {
        std::fprintf(stderr, "Veltrac: %s\n", notice.c_str());
    }
    if (!files.KeepNoticesForNextStart(notices)) {
        std::fprintf(stderr, "Veltrac: the next start cannot tell of them\n");
    }
}

}  // namespace

std::filesystem::path SaveOrKeepCopy(TForm1& form, TFileSession& files) {
    try {
        form.SaveNotesAndSettings();
        LogNotices(files);
        return {};
    } catch (const std::exception& e) {
        LogNotices(files);
        std::fprintf(stderr, "Veltrac: %s\n", e.what());
    }
    const std::filesystem::path copy = files.KeepRecoveryCopy(form.Book());
    // The copy holds the latest typing: a draft would only tell it twice.
    form.KeptElsewhere();
    return copy;
}

bool SaveOrKeepCopyInRecovery(TForm1& form, TFileSession& files) {
    try {
        const std::filesystem::path copy = SaveOrKeepCopy(form, files);
        if (!copy.empty()) {
            std::fprintf(stderr, "Veltrac: notes kept in %s\n", copy.c_str());
        }
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Veltrac: no copy of the notes could be kept: %s\n", e.what());
        return false;
    }
}

void SaveAndEnd(TForm1& form, TFileSession& files) {
    const int status = SaveOrKeepCopyInRecovery(form, files) ? 0 : 1;
    std::fflush(nullptr);
    // Whatever loop or box is running: nothing is left to do, and unwinding nested loops
    // would only give them a chance to show more.
    ::_exit(status);
}

void TellRecoveryCopies(platform::IDialogs& dialogs, const TFileSession& files) {
    const auto copies = files.CopiesToTell();
    if (!copies.empty()) {
        dialogs.ShowMessage(RecoveryCopiesMessage(copies));
    }
    for (const std::string& notice : files.NoticesOfEarlierRuns()) {
        dialogs.ShowError(notice);
    }
}

}  // namespace veltrac::ui
