#pragma once

#include <QRect>

class QWidget;

namespace veltrac {

// Where the client area of a dialog of `size` goes so that its frame is centred on the frame
// of its owner, `ownerFrame` framing `ownerClient`: a dialog's frame is taken to be as wide as
// its owner's, the window manager drawing both. The frame is kept within `screen`.
QRect CentredOnOwner(const QSize& size, const QRect& ownerFrame, const QRect& ownerClient,
                     const QRect& screen);

// Moves `dialog`, whose size is final, so that it is centred on the window it belongs to, where
// the platform lets a program place its windows. Qt's own placement centres the dialog's
// client area with a guessed frame, which falls short of the centre under a tall title bar.
// On Wayland, where the compositor places windows, a desktop whose shell the program speaks
// is told that the dialog is a modal one of its owner (ModalWhileMapped.h).
void CentreOnOwner(QWidget& dialog);

// Centres `dialog` on its owner each time it is shown, once Qt has sized it.
void CentreOnOwnerWhenShown(QWidget& dialog);

}  // namespace veltrac
