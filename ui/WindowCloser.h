#pragma once

#include <QObject>

class QWidget;

namespace veltrac {
class IDialogs;
class TNotesSaver;
}  // namespace veltrac

namespace veltrac {

// Decides whether a close asked of the main window goes through. It does once the notes and
// settings are saved, what the save did told. When the save fails the window stays: the error
// is shown once the close is over (a box inside it would stand in the way of the next close),
// and the user is asked whether to close all the same, the notes then kept in a recovery
// copy. A close asked while a box, dialog or menu of the program is open (a loop of its own
// running) waits until the program is back in its main loop, so that what the box was asked
// for is done and saved first, and no close is dropped.
class TWindowCloser final : public QObject {
    Q_OBJECT
public:
    // `window` is closed again (QWidget::close) by a close that waited or was confirmed.
    TWindowCloser(QWidget& window, TNotesSaver& saver, IDialogs& dialogs);

    // The window is asked to close (its close event): whether it closes now.
    bool MayClose();
    // Closes the window once the program is back in its main loop (now when it is there).
    void CloseWhenFree();

private:
    // Runs a close that waited for the program's boxes, once back in the main loop.
    void CloseIfFree();
    // After a close whose save failed: asks whether to close all the same, and then keeps the
    // notes and settings in a recovery copy, says where, and closes.
    void OfferToCloseWithACopy();

    QWidget& window_;
    TNotesSaver& saver_;
    IDialogs& dialogs_;
    bool closeWaiting_ = false;
    // The user chose to close although the save failed, the notes kept in a recovery copy.
    bool closeUnsaved_ = false;
};

}  // namespace veltrac
