#include "ui/StopSave.h"

#include "core/Recovery.h"
#include "platform/Dialogs.h"
#include "ui/Unit1.h"

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <exception>

namespace veltrac::ui {

std::filesystem::path SaveOrKeepCopy(TForm1& form, const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& recoveryRoot) {
    try {
        form.SaveNotesAndSettings();
        return {};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Veltrac: %s\n", e.what());
    }
    const std::filesystem::path copy =
        WriteRecoveryCopy(form.Book(), dataFolder, recoveryRoot, RecoveryStamp(std::time(nullptr)));
    // The copy holds the latest typing: a draft would only tell it twice.
    form.KeptElsewhere();
    return copy;
}

bool SaveOrKeepCopyInRecovery(TForm1& form, const std::filesystem::path& dataFolder) {
    try {
        const std::filesystem::path copy = SaveOrKeepCopy(form, dataFolder, RecoveryRoot());
        if (!copy.empty()) {
            std::fprintf(stderr, "Veltrac: notes kept in %s\n", copy.c_str());
        }
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Veltrac: no copy of the notes could be kept: %s\n", e.what());
        return false;
    }
}

void SaveAndEnd(TForm1& form, const std::filesystem::path& dataFolder) {
    const int status = SaveOrKeepCopyInRecovery(form, dataFolder) ? 0 : 1;
    std::fflush(nullptr);
    // Whatever loop or box is running: nothing is left to do, and unwinding nested loops
    // would only give them a chance to show more.
    ::_exit(status);
}

void TellRecoveryCopies(platform::IDialogs& dialogs, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& recoveryRoot) {
    const auto copies = RecoveryCopiesToTell(recoveryRoot, dataFolder);
    if (!copies.empty()) {
        dialogs.ShowMessage(RecoveryCopiesMessage(copies));
    }
}

}  // namespace veltrac::ui
