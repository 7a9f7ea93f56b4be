#include "ui/WindowCloser.h"

#include "core/Errors.h"
#include "platform/Dialogs.h"
#include "ui/NotesSaver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>

namespace veltrac {

namespace {

constexpr const char* kFermerQuandMeme =
    "Fermer Veltrac quand même ? Vos notes et vos réglages seront gardés dans le dossier %s, "
    "d'où vous pourrez les reprendre.";
constexpr const char* kNotesGardees =
    "Vos notes et vos réglages ont été gardés dans le dossier :\r%s";

// Whether a loop other than the main one runs (a box, a dialog, the calendar, a menu), or a
// modal window is up: the main loop is not where the program stands.
bool InNestedLoop() {
    return QThread::currentThread()->loopLevel() > 1 ||
           QApplication::activeModalWidget() != nullptr;
}

}  // namespace

TWindowCloser::TWindowCloser(QWidget& window, TNotesSaver& saver, IDialogs& dialogs)
    : window_(window), saver_(saver), dialogs_(dialogs) {}

bool TWindowCloser::MayClose() {
    if (InNestedLoop()) {
        CloseWhenFree();
        return false;
    }
    closeWaiting_ = false;
    if (!closeUnsaved_) {
        if (const auto error = RunForUser([this] { saver_.Save(); })) {
            // Shown once this close is over: a box inside it would stand in the way of the next
            // close, which would then be taken as done.
            QTimer::singleShot(0, this, [this, message = *error] {
                saver_.TellOtherVersions();
                dialogs_.ShowError(message);
                OfferToCloseWithACopy();
            });
            return false;
        }
    }
    saver_.TellOtherVersions();
    saver_.TellReplacedCharacters();
    return true;
}

void TWindowCloser::OfferToCloseWithACopy() {
    const std::filesystem::path& root = saver_.RecoveryRoot();
    // Without a folder to keep them in, closing would lose the notes: the window stays.
    if (root.empty()) {
        return;
    }
    std::string question = kFermerQuandMeme;
    question.replace(question.find("%s"), 2, root.string());
    if (!dialogs_.Confirm(question)) {
        return;
    }
    std::filesystem::path copy;
    if (const auto error = RunForUser([this, &copy] { copy = saver_.KeepCopy(); })) {
        dialogs_.ShowError(*error);
        return;
    }
    std::string where = kNotesGardees;
    where.replace(where.find("%s"), 2, copy.string());
    dialogs_.ShowMessage(where);
    closeUnsaved_ = true;
    window_.close();
}

void TWindowCloser::CloseWhenFree() {
    if (closeWaiting_) {
        return;
    }
    closeWaiting_ = true;
    // Looked at each time the program is about to wait for events: no timer, no polling.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TWindowCloser::CloseIfFree, Qt::UniqueConnection);
}

void TWindowCloser::CloseIfFree() {
    if (!closeWaiting_ || InNestedLoop()) {
        return;
    }
    disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
               &TWindowCloser::CloseIfFree);
    // An event of the main loop, not a step of the dispatcher's wait.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closeWaiting_) {
                window_.close();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace veltrac
