#include "ui/NotePage.h"

#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/CommonControls.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/NoteArea.h"
#include "ui/Pictures.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TextAreaLines.h"
#include "ui/text/TitleEdit.h"

#include <QLineEdit>
#include <QToolButton>

namespace veltrac {

namespace {

constexpr int kTitleLimit = 12;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

TNotePage::TNotePage(int note, TNoteBookController& notes, const TEzDateEnvironment& dateEdits,
                     QWidget* parent)
    : TLazyPage(parent), note_(note), notes_(notes), dateEdits_(dateEdits) {
    Name(this, QStringLiteral("TabSheet") + QString::number(note));
    SetBackground(this, ToQColor(clBtnFace));
}

void TNotePage::Show(TNoteField field) {
    const TNoteSlot& slot = notes_.Book().Note(note_);
    switch (field) {
        case TNoteField::Title:
            SetTextQuietly(Titre, Q(slot.Titre));
            break;
        case TNoteField::DueDate:
            SetTextQuietly(DatN, Q(slot.Echeance));
            break;
        case TNoteField::DaysLeft:
            SetTextQuietly(Edit, Q(slot.JoursRestants));
            break;
        case TNoteField::Text:
            Memo->ShowStoredText(TextOfLines(notes_.StoredText(note_)));
            break;
        case TNoteField::Highlight:
            break;  // the page's tab shows it
    }
}

void TNotePage::ShowOptions() {
    const TNoteBook& book = notes_.Book();
    SetBackground(Memo, ToQColor(book.CouleurFond));
    Memo->setFont(NoteAreaFont(book));
    SetColors(Memo, QColor(), ToQColor(book.PoliceCouleur));
}

void TNotePage::MakeControls() {
    const QString k = QString::number(note_);
    Titre = new TTitleEdit(kTitleLimit, this);
    Name(Titre, QStringLiteral("Titre") + k);
    Titre->setGeometry(4, 8, 102, 21);
    SetHint(Titre, QStringLiteral("Titre de la note"));

    Sbtsup = new QToolButton(this);
    Name(Sbtsup, QStringLiteral("SbtsupN") + k);
    Sbtsup->setGeometry(144, 2, 41, 29);
    Sbtsup->setAutoRaise(true);
    Sbtsup->setIcon(Picture(QStringLiteral("effacer")));
    Sbtsup->setIconSize(QSize(16, 16));
    Sbtsup->setCursor(Qt::PointingHandCursor);
    // Reached with Tab after the page's fields, never by a click: a press on it leaves the
    // keyboard in the field being typed in.
    Sbtsup->setFocusPolicy(Qt::TabFocus);
    SetHint(Sbtsup, QStringLiteral("Effacer la note"));

    Edit = new QLineEdit(this);
    Name(Edit, QStringLiteral("Edit") + k);
    Edit->setGeometry(192, 8, 33, 21);
    Speak(Edit, QStringLiteral("Jours restants"));
    Edit->setFocusPolicy(Qt::NoFocus);
    Edit->setVisible(false);

    DatN = new TEzDateEdit(dateEdits_, this);
    Name(DatN, QStringLiteral("DatN") + k);
    DatN->setGeometry(232, 8, 97, 21);
    ConfigureDateEdit(DatN);
    DatN->setFont(WindowFont(11, true));
    // Yellow, whatever the theme: its text is black on every page, as the window text of a
    // light theme is (and page 6's always was).
    SetColors(DatN, ToQColor(clYellow), kTextOnFixed);
    DatN->setCursor(Qt::PointingHandCursor);
    SetHint(DatN, QStringLiteral("Date d'échéance de la note"));

    Memo = new TNoteTextEdit(this);
    Name(Memo, QStringLiteral("Memo") + k);
    Speak(Memo, QStringLiteral("Texte de la note"));
    Memo->move(3, 35);
    SetUpNoteArea(*Memo);
    Memo->setFont(PixelFont(QStringLiteral("Courier New"), 15, true));
    Memo->setTabChangesFocus(true);

    // What the book holds, then what the controller tells; the area holds the text from now on.
    ShowOptions();
    for (const TNoteField field :
         {TNoteField::Title, TNoteField::DueDate, TNoteField::DaysLeft, TNoteField::Text}) {
        Show(field);
    }
    notes_.AttachArea(note_, *Memo);
    connect(&notes_, &TNoteBookController::noteChanged, this, [this](int note, TNoteField field) {
        if (note == note_) {
            Show(field);
        }
    });

    // Keyboard order; the hidden field is skipped, and page 1 has an order of its own.
    if (note_ == 1) {
        setTabOrder(DatN, Memo);
        setTabOrder(Memo, Titre);
        setTabOrder(Titre, Sbtsup);
    } else {
        setTabOrder(DatN, Titre);
        setTabOrder(Titre, Memo);
        setTabOrder(Memo, Sbtsup);
    }
}

std::vector<std::string> TNotePage::Lines() const {
    return DisplayedLines(*Memo);
}

}  // namespace veltrac
