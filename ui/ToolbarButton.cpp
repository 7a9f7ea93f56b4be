#include "ui/ToolbarButton.h"

#include <QEvent>
#include <QShortcutEvent>

namespace veltrac {

TToolbarButton::TToolbarButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TToolbarButton::SetShortcut(const QKeySequence& keys) {
    setShortcut(keys);
    setAccessibleDescription(QStringLiteral("Raccourci clavier : ") +
                             keys.toString(QKeySequence::NativeText));
}

bool TToolbarButton::event(QEvent* event) {
    // The command runs when the keys are pressed, not after a button's press has been shown
    // for a while: keys typed next come after it.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->key() == shortcut() && isEnabled()) {
        click();
        return true;
    }
    return QToolButton::event(event);
}

}  // namespace veltrac
