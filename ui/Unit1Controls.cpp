// Construction of the main window's controls, at their fixed places and in their fixed looks,
// and the wiring of their handlers. Each page other than the notes' is a class of its own.
#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/BufferPage.h"
#include "ui/ClickableLabel.h"
#include "ui/CommonControls.h"
#include "ui/ConfigurationPage.h"
#include "ui/DueList.h"
#include "ui/DueListPanel.h"
#include "ui/InfoPage.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/NotePage.h"
#include "ui/OptionsPage.h"
#include "ui/PageControl.h"
#include "ui/Pictures.h"
#include "ui/RadioGroup.h"
#include "ui/ToolbarButton.h"
#include "ui/Unit1.h"
#include "ui/ViewPage.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TitleEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

namespace veltrac {

// Builds the window's controls at fixed pixel positions and connects their signals to handlers of
// the window or, for a note's text, straight to notes_. The members it fills, such as Datejour,
// PageControl1 and pages_, are plain pointers to widgets that their Qt parents own, so each is
// null until its build function has run. Handlers inside the lazily made pages are connected in
// WhenMade callbacks, because those controls do not exist earlier. The configuration and options
// pages also listen to the controller's signals, so a change of the book made elsewhere reaches
// them.
void TForm1::BuildToolbar() {
    ToolBar1 = new TToolBar(this);
    Name(ToolBar1, QStringLiteral("ToolBar1"));
    Speak(ToolBar1, QStringLiteral("Barre d'outils"));
    ToolBar1->setGeometry(32, 0, 297, 38);
    SetBackground(ToolBar1, ToQColor(clLime));

    // One row per toolbar button. The handler is a pointer to member function, so a single loop
    // can connect every row; a new button needs only a new row, and its place in the table gives
    // its place on the bar.
    struct Button {
        const char* name;
        const char* hint;
        const char* picture;
        int pictureSize;
        QKeySequence keys;
        void (TForm1::*handler)();
    };
    // Each command has its shortcut; F1 stays the window's own help key.
    const Button buttons[] = {
        {"BtConfiguration", "Configurer le Rappel avant échéance|", "configuration", 19,
         QKeySequence(Qt::CTRL | Qt::Key_R), &TForm1::BtConfiguration1Click},
        {"SbtOptions", "Options|", "options", 16, QKeySequence(Qt::CTRL | Qt::Key_O),
         &TForm1::SbtOptionsClick},
        {"SbtInfos", "Informations sur le programme|", "infos", 19,
         QKeySequence(Qt::CTRL | Qt::Key_I), &TForm1::SbtInfosClick},
        {"SbtMinimiser", "Cacher le programme dans\r     la barre des taches|", "minimiser", 22,
         QKeySequence(Qt::CTRL | Qt::Key_H), &TForm1::SbtMinimiserClick},
        {"SbtVisutexte", "Visualiser toutes les notes|", "visutexte", 16,
         QKeySequence(Qt::CTRL | Qt::Key_T), &TForm1::SbtVisutexteClick},
        {"Btvalidation", "Valider après la selection de\r  l'échéance d'une note|", "validation",
         19, QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Btvalidation1Click},
        {"SbAide", "Aide du programme|", "aide", 19, QKeySequence(Qt::CTRL | Qt::Key_F1),
         &TForm1::SbAideClick},
    };
    // Buttons touch each other: button i starts at x = 2 + 41 * i. The seventh (i = 6) starts at
    // 248 and ends at 289, inside the bar's 297 pixels; an eighth would end at 330 and be cut off
    // unless the bar is widened.
    const int border = 2;
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) {
        const Button& b = buttons[i];
        auto* button = new TToolbarButton(ToolBar1);
        Name(button, QString::fromLatin1(b.name));
        button->setGeometry(border + 41 * i, border, 41, 28);
        button->setAutoRaise(true);
        button->setIcon(Picture(QString::fromLatin1(b.picture)));
        button->setIconSize(QSize(b.pictureSize, b.pictureSize));
        button->setCursor(Qt::PointingHandCursor);
        // Hints hold accented letters and are decoded as UTF-8; reading them as Latin-1, as is
        // done for the plain ASCII names, would garble them.
        SetHint(button, QString::fromUtf8(b.hint));
        button->SetShortcut(b.keys);
        connect(button, &QToolButton::clicked, this, b.handler);
    }
    // Printing is a choice of the options page: Ctrl+P opens it with the keyboard on it.
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &TForm1::PrintChoiceShortcut);
}

void TForm1::BuildFields() {
    Datejour = new TEzDateEdit(dateEdits_, this);
    Name(Datejour, QStringLiteral("Datejour"));
    Datejour->setGeometry(128, 38, 97, 21);
    ConfigureDateEdit(Datejour);
    // Read-only stops typing, but the text can still be set by code, and textChanged is emitted
    // then too. The connection below therefore works although the keyboard cannot edit the field.
    Datejour->setReadOnly(true);
    Datejour->setFont(WindowFont(11, true));
    // Blue text whatever the theme: on white, as a field of a light theme.
    SetColors(Datejour, ToQColor(clWhite), ToQColor(clBlue));
    SetHint(Datejour, QStringLiteral("C'est la Date du jour ..."));
    // The field is the reference date: a date picked in its calendar is the one validation uses.
    connect(Datejour, &QLineEdit::textChanged, this, &TForm1::DatejourChange);

    Edrappel = new QLineEdit(QString::fromUtf8(kLibelleRappelInitial), this);
    Name(Edrappel, QStringLiteral("Edrappel"));
    Speak(Edrappel, QStringLiteral("Délai de rappel"));
    Edrappel->setGeometry(48, 64, 257, 21);
    Edrappel->setReadOnly(true);
    Edrappel->setFrame(false);
    Edrappel->setFont(PixelFont(QStringLiteral("Comic Sans MS"), 15, true));
    SetColors(Edrappel, ToQColor(clInfoBk), ToQColor(clRed));

    Edval = new QLineEdit(this);
    Name(Edval, QStringLiteral("Edval"));
    Speak(Edval, QStringLiteral("Délai en jours"));
    Edval->setFocusPolicy(Qt::NoFocus);
    Edval->setGeometry(8, 56, 33, 21);
    SetColors(Edval, ToQColor(clAqua));
    // An explicit hide is needed: a child left alone would appear together with the window. The
    // field can still hold text while hidden.
    Edval->setVisible(false);
}

void TForm1::BuildDueListPanel() {
    PanListe = new TDueListPanel(this);
    // Covers y 38 to 313, so when visible it lies over the date, the reminder and the pages, whose
    // bottom edge is also 313. They are siblings, so stacking follows creation order unless one is
    // raised.
    PanListe->setGeometry(4, 38, 344, 275);
    // A second pointer to the panel's own list, not another list.
    ListBox1 = PanListe->ListBox1;
    ListBox1->SetDrawItem([this](QPainter& painter, int index, const QRect& rect, bool selected) {
        ListBox1DrawItem(painter, index, rect, selected);
    });
    connect(ListBox1, &TDueList::DblClick, this, &TForm1::ListBox1DblClick);
    connect(PanListe->SBtFermerliste, &QPushButton::clicked, this, &TForm1::SBtFermerlisteClick);
}

void TForm1::BuildPages() {
    PageControl1 = new TPageControl(this);
    Name(PageControl1, QStringLiteral("PageControl1"));
    PageControl1->setGeometry(3, 88, 345, 225);
    Speak(PageControl1, QStringLiteral("Notes"));

    // Each page's controls are made when it is first shown or needed (TLazyPage): they then
    // show what the book holds for them, follow what changes, and are wired.
    for (int k = 1; k <= kNoteCount; ++k) {
        // Created without a parent: addTab gives the page to the tab widget, which then owns it.
        auto* page = new TNotePage(k, notes_, dateEdits_);
        // Notes count from 1 and the array from 0: note 3 is pages_[2], the same shift Page()
        // makes. The tab indexes match, since the notes are added first.
        pages_[k - 1] = page;
        PageControl1->addTab(page, QStringLiteral("Note%1").arg(k));
        // k is captured by value because the callback can run long after the loop has ended; a
        // reference would then dangle.
        page->WhenMade([this, page, k] {
            connect(page->Titre, &QLineEdit::textChanged, this, [this, k] { TitreChange(k); });
            connect(page->DatN, &QLineEdit::textChanged, this, [this, k] { DatNChange(k); });
            connect(page->Sbtsup, &QToolButton::clicked, this, [this, k] { SbtsupNClick(k); });
            connect(page->Memo, &QPlainTextEdit::textChanged, this,
                    [this, k] { notes_.TextEdited(k); });
        });
    }

    TabSheet8 = new TConfigurationPage;
    PageControl1->addTab(TabSheet8, QStringLiteral("TabSheet8"));
    TabSheet8->WhenMade([this] {
        // The page is filled from the book before its controls are connected, so this first
        // filling cannot run the handlers. It also picks up whatever changed before the page was
        // made, when nothing was listening yet.
        TabSheet8->ShowOptions(notes_.Book());
        TabSheet8->ShowReminder(notes_.Book());
        // With the page as context object, Qt drops this connection when the page is destroyed, so
        // the lambda cannot run on a dead page.
        connect(&notes_, &TNoteBookController::optionsChanged, TabSheet8,
                [this] { TabSheet8->ShowOptions(notes_.Book()); });
        connect(&notes_, &TNoteBookController::sharedChanged, TabSheet8,
                [this](TSharedField field) {
                    // The signal covers several shared fields; the others are ignored here.
                    if (field == TSharedField::Reminder) {
                        TabSheet8->ShowReminder(notes_.Book());
                    }
                });
        connect(TabSheet8->RadioGroup1, &TRadioGroup::Click, this, &TForm1::RadioGroup1Click);
        connect(TabSheet8->PanColor, &QPushButton::clicked, this, &TForm1::PanColorClick);
        connect(TabSheet8->PanFont, &QPushButton::clicked, this, &TForm1::PanFontClick);
    });

    TabSheet9 = new TInfoPage;
    PageControl1->addTab(TabSheet9, QStringLiteral("Infos"));
    TabSheet9->WhenMade([this] {
        connect(TabSheet9->Mailto, &TClickableLabel::Click, this, &TForm1::MailtoClick);
    });

    TabSheet10 = new TBufferPage;
    PageControl1->addTab(TabSheet10, QStringLiteral("TabSheet10"));

    TabSheet11 = new TOptionsPage;
    PageControl1->addTab(TabSheet11, QStringLiteral("TabSheet11"));
    TabSheet11->WhenMade([this] {
        // Same order as the configuration page: read the current captions first, then follow later
        // changes.
        TabSheet11->ShowPrintCaptions(notes_.Book().TitresImpression);
        connect(&notes_, &TNoteBookController::sharedChanged, TabSheet11,
                [this](TSharedField field) {
                    if (field == TSharedField::PrintCaptions) {
                        TabSheet11->ShowPrintCaptions(notes_.Book().TitresImpression);
                    }
                });
        connect(TabSheet11->RadioGroup2, &TRadioGroup::Click, this, &TForm1::RadioGroup2Click);
        connect(TabSheet11->SbtEffacernotes, &QPushButton::clicked, this,
                &TForm1::SbtEffacernotesClick);
    });

    TabSheet12 = new TViewPage;
    PageControl1->addTab(TabSheet12, QStringLiteral("Visualisation memos"));

    // Pages 8 to 12 are reached from the toolbar only.
    for (int i = kNoteCount; i < PageControl1->count(); ++i) {
        // Hides the tab, not the page: setCurrentWidget in the toolbar handlers can still show it.
        // The loop relies on the order of the addTab calls: with seven notes, indexes 7 to 11 are
        // hidden, so a page added after the notes is hidden as well.
        PageControl1->setTabVisible(i, false);
    }
    PageControl1->setCurrentIndex(0);
}

}  // namespace veltrac
