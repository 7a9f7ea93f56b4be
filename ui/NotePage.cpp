#include "ui/NotePage.h"

#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/CommonControls.h"
#include "ui/Cp1252Input.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/NoteArea.h"
#include "ui/Pictures.h"
#include "ui/TextAreaLines.h"

#include <QLineEdit>
#include <QToolButton>
#include <utility>

namespace veltrac::ui {

namespace {

constexpr int kTitleLimit = 12;

// A field's text written quietly (SetTextQuietly), or kept until the field is made; says
// whether it changed.
bool ShowQuietly(QLineEdit* edit, QString& kept, const QString& text) {
    if (edit != nullptr) {
        return SetTextQuietly(edit, text);
    }
    return std::exchange(kept, text) != text;
}

}  // namespace

TNotePage::TNotePage(int note, const TEzDateEnvironment& dateEdits, QWidget* parent)
    : TLazyPage(parent), note_(note), dateEdits_(dateEdits) {
    Name(this, QStringLiteral("TabSheet") + QString::number(note), true);
    SetBackground(this, platform::ToQColor(clBtnFace));
}

bool TNotePage::ShowTitleQuietly(const QString& text) {
    return ShowQuietly(Titre, title_, text);
}

bool TNotePage::ShowDueDateQuietly(const QString& text) {
    return ShowQuietly(DatN, dueDate_, text);
}

void TNotePage::ShowDaysLeft(const QString& text) {
    ShowQuietly(Edit, daysLeft_, text);
}

void TNotePage::MakeControls() {
    const QString k = QString::number(note_);
    Titre = new TTitleEdit(kTitleLimit, this);
    Name(Titre, QStringLiteral("Titre") + k);
    Titre->setGeometry(4, 8, 102, 21);
    SetHint(Titre, QStringLiteral("Titre de la note"));
    ShowQuietly(Titre, title_, title_);

    Sbtsup = new QToolButton(this);
    Name(Sbtsup, QStringLiteral("SbtsupN") + k);
    Sbtsup->setGeometry(144, 2, 41, 29);
    Sbtsup->setAutoRaise(true);
    Sbtsup->setIcon(Picture(QStringLiteral("effacer")));
    Sbtsup->setIconSize(QSize(16, 16));
    Sbtsup->setCursor(Qt::PointingHandCursor);
    Sbtsup->setFocusPolicy(Qt::NoFocus);
    SetHint(Sbtsup, QStringLiteral("Effacer la note"));

    Edit = new QLineEdit(this);
    Name(Edit, QStringLiteral("Edit") + k);
    Edit->setGeometry(192, 8, 33, 21);
    Edit->setVisible(false);
    ShowQuietly(Edit, daysLeft_, daysLeft_);

    DatN = new TEzDateEdit(dateEdits_, this);
    Name(DatN, QStringLiteral("DatN") + k);
    DatN->setGeometry(232, 8, 97, 21);
    ConfigureDateEdit(DatN);
    DatN->setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    // Yellow, whatever the theme: its text is black on every page, as the window text of a
    // light theme is (and page 6's always was).
    SetColors(DatN, QColor(Qt::yellow), platform::kTextOnFixed);
    DatN->setCursor(Qt::PointingHandCursor);
    SetHint(DatN, QStringLiteral("Date d'échéance de la note"));
    ShowQuietly(DatN, dueDate_, dueDate_);

    Memo = new TNoteTextEdit(this);
    Name(Memo, QStringLiteral("Memo") + k);
    Memo->move(3, 35);
    SetUpNoteArea(*Memo);
    Memo->setFont(platform::PixelFont(QStringLiteral("Courier New"), 15, true));
    Memo->setTabChangesFocus(false);

    // Keyboard order; the hidden field is skipped. Page 1 was laid out differently.
    if (note_ == 1) {
        setTabOrder(DatN, Memo);
        setTabOrder(Memo, Titre);
    } else {
        setTabOrder(DatN, Titre);
        setTabOrder(Titre, Memo);
    }
}

std::vector<std::string> TNotePage::Lines() const {
    return DisplayedLines(*Memo);
}

}  // namespace veltrac::ui
