// The main window's toolbar commands that open a page or the help, the handlers of those
// pages (configuration, information, options with the print choice, all-notes view),
// printing, and the help with its F1 key.
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/StandardDialogs.h"
#include "print/model/NoteText.h"
#include "print/model/PrintCommand.h"
#include "ui/BufferPage.h"
#include "ui/CommonControls.h"
#include "ui/ConfigurationPage.h"
#include "ui/HelpWindow.h"
#include "ui/InfoPage.h"
#include "ui/OptionsPage.h"
#include "ui/RadioGroup.h"
#include "ui/Unit1.h"
#include "ui/ViewPage.h"
#include "ui/text/TextAreaLines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

namespace veltrac {

void TForm1::BtConfiguration1Click() {
    PageControl1->setCurrentWidget(TabSheet8);
}

void TForm1::SbtOptionsClick() {
    PageControl1->setCurrentWidget(TabSheet11);
    notes_.RefreshPrintCaptions();
}

void TForm1::PrintChoiceShortcut() {
    SbtOptionsClick();
    TabSheet11->Make();
    TRadioGroup* choice = TabSheet11->RadioGroup2;
    choice->Button(std::max(0, choice->ItemIndex()))->setFocus(Qt::ShortcutFocusReason);
}

void TForm1::SbtInfosClick() {
    PageControl1->setCurrentWidget(TabSheet9);
}

void TForm1::SbtVisutexteClick() {
    TabSheet12->Make();
    SetLines(TabSheet12->RichEdit1, ComposerToutesNotes(Book()));
    PageControl1->setCurrentWidget(TabSheet12);
}

void TForm1::SbAideClick() {
    ShowHelp(QStringLiteral("Veltrac.HLP"));
}

void TForm1::ShowHelp(const QString& fileName) {
    // The bare name is looked for beside the program, whatever its case.
    const QString path = FindInFolder(services_.helpFolder, fileName);
    if (!help_) {
        help_ = new THelpWindow(this);
    }
    if (path.isEmpty() || !help_->ShowContents(path)) {
        services_.dialogs.ShowMessage(
            QStringLiteral("Le fichier d'aide %1 est introuvable dans le dossier %2.")
                .arg(fileName, services_.helpFolder)
                .toStdString());
    }
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // Only when the window itself has the keyboard: a key released in a control is the
    // control's.
    const QWidget* focus = QApplication::focusWidget();
    if (event->key() == Qt::Key_F1 && !event->isAutoRepeat() &&
        (focus == nullptr || focus == this)) {
        ShowHelp(QStringLiteral("Veltrac.hlp"));
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// The handlers of a page's controls act on a page that is made (made here when called
// otherwise than by its controls).
void TForm1::RadioGroup1Click() {
    TabSheet8->Make();
    notes_.ChooseReminder(TabSheet8->RadioGroup1->ItemIndex());
}

void TForm1::PanColorClick() {
    TabSheet8->Make();
    const auto chosen = services_.standardDialogs.ChooseColor(colorDialogColor_, this);
    if (!chosen) {
        return;
    }
    colorDialogColor_ = *chosen;
    notes_.SetNoteColour(FromQColor(*chosen));
}

void TForm1::PanFontClick() {
    TabSheet8->Make();
    const auto chosen = services_.standardDialogs.ChooseFont(fontDialogFont_, this);
    if (!chosen) {
        return;
    }
    fontDialogFont_ = *chosen;
    notes_.SetNoteFont(chosen->font.family().toStdString(), FromQColor(chosen->color),
                       chosen->font.pointSize() > 0
                           ? chosen->font.pointSize()
                           : static_cast<int>(std::lround(chosen->font.pointSizeF())));
}

void TForm1::MailtoClick() {
    services_.shell.OpenUrl(std::string("mailto:") + kAdresseContact);
}

void TForm1::RadioGroup2Click() {
    TabSheet11->Make();
    // Entries 0 to 6 are notes 1 to 7, entry 7 is every note; no entry prints nothing.
    const int entry = TabSheet11->RadioGroup2->ItemIndex();
    if (entry >= 0 && entry < kNoteCount) {
        Imprime(entry + 1);
    } else if (entry == kEntreeToutesNotes) {
        Imprimetout();
    }
}

void TForm1::Imprime(int note) {
    PrintThroughBuffer(ComposerNote(Book(), note));
}

void TForm1::Imprimetout() {
    PrintThroughBuffer(ComposerToutesNotes(Book()));
}

void TForm1::PrintThroughBuffer(const std::vector<std::string>& lines) {
    // What is printed is what the print buffer displays: its own width may break long lines.
    TabSheet10->Make();
    QPlainTextEdit* buffer = TabSheet10->MemoImprime;
    buffer->setPlainText(TextOfLines(lines));
    const std::vector<std::string> printed = DisplayedLines(*buffer);
    bool clearSelection = false;
    RunHandler([&] {
        clearSelection = RunPrintCommand(services_.printer, printed) == TPrintChoiceAfter::Clear;
    });
    // A print choice never made has no selection to clear.
    if (clearSelection && TabSheet11->Made()) {
        TabSheet11->RadioGroup2->SetItemIndex(-1);
    }
}

}  // namespace veltrac
