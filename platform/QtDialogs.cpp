/*
 * Shows modal message boxes and waits in exec() until each is answered. Errors and plain messages
 * share one helper, while the yes/no question builds its own box because it needs to know which
 * button was clicked. Both ways turn the text's carriage returns into line feeds and take as
 * parent the window set earlier, if it is visible at that moment.
 */
#include "platform/QtDialogs.h"

#include "core/Errors.h"
#include "platform/ApplicationTitle.h"
#include "platform/DialogPlacement.h"

#include <QMessageBox>
#include <QPushButton>

namespace veltrac {

std::string DisplayText(const std::string& message) {
    std::string out = message;
    for (char& c : out) {
        // Replaced one for one: "a\rb" becomes "a\nb", and a "\r\n" pair becomes two line feeds.
        if (c == '\r') {
            c = '\n';
        }
    }
    return out;
}

namespace {

// A box centred on its owner once its size is known, before it is on screen.
class TOwnedBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnOwner(*this);
    }
};

void Show(QMessageBox::Icon icon, const std::string& message, const char* objectName,
          QWidget* owner) {
    TOwnedBox box(icon, ApplicationTitle(), QString::fromStdString(DisplayText(message)),
                  QMessageBox::Ok, owner);
    box.setObjectName(QString::fromLatin1(objectName));
    box.exec();
}

}  // namespace

QWidget* TQtDialogs::Owner() const {
    // The QPointer turns null when the window is deleted, so a later box has no parent instead of
    // a dangling one.
    return owner_ && owner_->isVisible() ? owner_.data() : nullptr;
}

void TQtDialogs::ShowError(const std::string& message) {
    Show(QMessageBox::Critical, WithFinalPeriod(message), "ErrorBox", Owner());
}

void TQtDialogs::ShowMessage(const std::string& message) {
    Show(QMessageBox::NoIcon, message, "MessageBox", Owner());
}

bool TQtDialogs::Confirm(const std::string& message) {
    TOwnedBox box(QMessageBox::Warning, QStringLiteral("Avertissement"),
                  QString::fromStdString(DisplayText(message)), QMessageBox::NoButton, Owner());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    QPushButton* oui = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* non = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    oui->setObjectName(QStringLiteral("Oui"));
    non->setObjectName(QStringLiteral("Non"));
    box.setDefaultButton(oui);
    // Escape or closing the box counts as a click on this button, so Confirm then returns false.
    box.setEscapeButton(non);
    box.exec();
    return box.clickedButton() == oui;
}

}  // namespace veltrac
