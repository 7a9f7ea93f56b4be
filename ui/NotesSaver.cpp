/*
 * Moves the note book between the window and the file session, and reports the outcome to the
 * user. Both writing calls take the book with its displayed lines, pass it on and emit their
 * signal last, so a call that throws emits nothing. The notices are separate calls, made after a
 * save because they show what it left behind.
 */
#include "ui/NotesSaver.h"

#include "core/FileSession.h"
#include "platform/Dialogs.h"
#include "ui/NoteBookController.h"

namespace veltrac {

namespace {

constexpr const char* kCaracteresRemplaces =
    "Certains caractères ne peuvent pas être enregistrés dans les fichiers de Veltrac : ils y "
    "ont été remplacés par « ? ».";

}  // namespace

TNotesSaver::TNotesSaver(TNoteBookController& notes, TFileSession& files, IDialogs& dialogs,
                         QObject* parent)
    : QObject(parent), notes_(notes), files_(files), dialogs_(dialogs) {}

void TNotesSaver::StartedFromFiles() {
    emit heldByFiles();
}

std::vector<std::string> TNotesSaver::Save() {
    std::vector<std::string> lines = files_.Save(notes_.WithDisplayedLines(), &replacedInLastSave_);
    emit heldByFiles();
    return lines;
}

std::filesystem::path TNotesSaver::KeepCopy() {
    std::filesystem::path copy = files_.KeepRecoveryCopy(notes_.WithDisplayedLines());
    emit keptElsewhere();
    return copy;
}

const std::filesystem::path& TNotesSaver::RecoveryRoot() const {
    return files_.RecoveryRoot();
}

void TNotesSaver::TellOtherVersions() {
    for (const std::string& notice : files_.TakeNotices()) {
        dialogs_.ShowError(notice);
    }
}

void TNotesSaver::TellReplacedCharacters() {
    if (replacedInLastSave_ > 0 && !toldReplaced_) {
        // Set before the dialog opens, so a call that arrives while it is open shows no second
        // one.
        toldReplaced_ = true;
        dialogs_.ShowMessage(kCaracteresRemplaces);
    }
}

}  // namespace veltrac
