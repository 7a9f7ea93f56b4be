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
        form.SaveNow();
        return {};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Veltrac: %s\n", e.what());
    }
    const std::filesystem::path copy = EcrireCopieDeSecours(form.Book(), dataFolder, recoveryRoot,
                                                            RecoveryStamp(std::time(nullptr)));
    // The copy holds the latest typing: a draft would only tell it twice.
    form.KeptElsewhere();
    return copy;
}

void SaveAndEnd(TForm1& form, const std::filesystem::path& dataFolder) {
    int status = 0;
    try {
        const std::filesystem::path copy = SaveOrKeepCopy(form, dataFolder, RecoveryRoot());
        if (!copy.empty()) {
            std::fprintf(stderr, "Veltrac: notes kept in %s\n", copy.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Veltrac: no copy of the notes could be kept: %s\n", e.what());
        status = 1;
    }
    std::fflush(nullptr);
    // Whatever loop or box is running: nothing is left to do, and unwinding nested loops
    // would only give them a chance to show more.
    ::_exit(status);
}

void TellRecoveryCopies(platform::IDialogs& dialogs, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& recoveryRoot) {
    const auto copies = CopiesDeSecoursASignaler(recoveryRoot, dataFolder);
    if (!copies.empty()) {
        dialogs.ShowMessage(MessageCopiesDeSecours(copies));
    }
}

}  // namespace veltrac::ui
