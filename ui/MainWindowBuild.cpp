// Construction of the main window's controls, at the places and in the looks the program has
// always had.
#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/ClickableLabel.h"
#include "ui/Cp1252Input.h"
#include "ui/DueList.h"
#include "ui/Hint.h"
#include "ui/MainWindowStyle.h"
#include "ui/NotePage.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/Unit1.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace veltrac::ui {

namespace {

QFont WindowFont(int pixels, bool bold = false) {
    return platform::PixelFont(QStringLiteral("MS Sans Serif"), pixels, bold);
}

// Makes a named label at a place, with or without a size. A width of zero means the position only:
// QRect(64, 14, 0, 0) moves the label to (64, 14) and leaves its size open, while QRect(56, 8,
// 223, 31) fixes both. The height is not tested.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    Name(label, name, true);
    if (place.width() > 0) {
        label->setGeometry(place);
    } else {
        // With no size set and no layout, Qt fits the label to its text when it is first shown; a
        // caller that uses adjustSize does it sooner, and must do so after setting the font.
        label->move(place.topLeft());
    }
    return label;
}

// Makes a text area the user can read and scroll but not change, while the program can still set
// its text. It serves the two areas of the buffer page and the one of the view page.
QPlainTextEdit* MakeBufferArea(QWidget* parent, const QString& name, const QRect& place) {
    auto* area = new QPlainTextEdit(parent);
    Name(area, name);
    area->setGeometry(place);
    area->setReadOnly(true);
    // A bar that is present even for short text keeps the text width, and so the line breaks, the
    // same whatever the length.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With no horizontal bar, a word wider than the area has to be broken inside, or its end would
    // be out of sight.
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return area;
}

}  // namespace

// Makes the toolbar from a table, one tool button per entry, and connects each to its TForm1
// handler. The buttons belong to ToolBar1, which deletes them; no member points to them.
void TForm1::BuildToolbar() {
    ToolBar1 = new QWidget(this);
    Name(ToolBar1, QStringLiteral("ToolBar1"), true);
    ToolBar1->setGeometry(32, 0, 297, 38);
    SetBackground(ToolBar1, platform::ToQColor(clLime));

    // One button of the bar. The hint is read as UTF-8 because it can hold accents, while name and
    // picture are read as Latin-1; picture is the resource's file name without folder or
    // extension, and pictureSize is the side of the square icon in pixels.
    struct Button {
        const char* name;
        const char* hint;
        const char* picture;
        int pictureSize;
        void (TForm1::*handler)();
    };
    // The order here is the order on screen, from left to right, as the position is worked out
    // from the index alone.
    const Button buttons[] = {
        {"BtConfiguration", "Configurer le Rappel avant échéance|", "configuration", 19,
         &TForm1::BtConfiguration1Click},
        {"SbtOptions", "Options|", "options", 16, &TForm1::SbtOptionsClick},
        {"SbtInfos", "Informations sur le programme|", "infos", 19, &TForm1::SbtInfosClick},
        {"SbtMinimiser", "Cacher le programme dans\r     la barre des taches|", "minimiser", 22,
         &TForm1::SbtMinimiserClick},
        {"SbtVisutexte", "Visualiser toutes les notes|", "visutexte", 16,
         &TForm1::SbtVisutexteClick},
        {"Btvalidation", "Valider après la selection de\r  l'échéance d'une note|", "validation",
         19, &TForm1::Btvalidation1Click},
        {"SbAide", "Aide du programme|", "aide", 19, &TForm1::SbAideClick},
    };
    const int border = 2;
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) {
        const Button& b = buttons[i];
        auto* button = new QToolButton(ToolBar1);
        Name(button, QString::fromLatin1(b.name));
        // Index 0 starts at x = 2 and index 6 at 2 + 41 * 6 = 248, ending at 289, inside the bar's
        // 297 pixels. An eighth button would end at 330, so the bar would have to be widened
        // first.
        button->setGeometry(border + 41 * i, border, 41, 28);
        button->setAutoRaise(true);
        button->setIcon(QIcon(QStringLiteral(":/veltrac/%1.svg").arg(QLatin1String(b.picture))));
        button->setIconSize(QSize(b.pictureSize, b.pictureSize));
        button->setCursor(Qt::PointingHandCursor);
        // Toolbar buttons never take the keyboard: a date being typed is not left by a click.
        button->setFocusPolicy(Qt::NoFocus);
        SetHint(button, QString::fromUtf8(b.hint));
        // clicked carries a bool that the handlers do not take; Qt drops it.
        connect(button, &QToolButton::clicked, this, b.handler);
    }
}

// Makes the fields that sit directly on the window: the reference date, the frameless reminder
// line and Edval, which starts hidden.
void TForm1::BuildFields() {
    Datejour = new TEzDateEdit(this);
    Name(Datejour, QStringLiteral("Datejour"));
    Datejour->setGeometry(128, 38, 97, 21);
    ConfigureDateEdit(Datejour);
    // Blocks typing only: a date can still come from the field's calendar or from the program.
    // Both reach the book through textChanged, which, unlike textEdited, also fires for text set
    // by code; what the field held before the connection below is not passed on.
    Datejour->setReadOnly(true);
    Datejour->setFont(WindowFont(11, true));
    SetColors(Datejour, QColor(), QColor(Qt::blue));
    SetHint(Datejour, QStringLiteral("C'est la Date du jour ..."));
    // The field is the reference date: a date picked in its calendar is the one validation uses.
    connect(Datejour, &QLineEdit::textChanged, this,
            [this](const QString& text) { book_.Datejour = text.toStdString(); });

    Edrappel = new QLineEdit(QString::fromUtf8(kLibelleRappelInitial), this);
    Name(Edrappel, QStringLiteral("Edrappel"));
    Edrappel->setGeometry(48, 64, 257, 21);
    Edrappel->setReadOnly(true);
    Edrappel->setFrame(false);
    Edrappel->setFont(platform::PixelFont(QStringLiteral("Comic Sans MS"), 15, true));
    SetColors(Edrappel, platform::ToQColor(clInfoBk), QColor(Qt::red));

    Edval = new QLineEdit(this);
    Name(Edval, QStringLiteral("Edval"));
    Edval->setGeometry(8, 56, 33, 21);
    SetColors(Edval, platform::ToQColor(clAqua));
    // An explicit hide is needed: a child left alone would appear together with the window.
    Edval->setVisible(false);
}

// Makes the panel of due notes as a child of the window itself, not of a page. It runs from y = 38
// to 313, where the page control ends too (88 + 225), so it can cover the pages whole. Siblings
// stack in order of creation, so which of the two lies on top depends on the order of the build
// calls, unless one is raised.
void TForm1::BuildDueListPanel() {
    PanListe = new QFrame(this);
    Name(PanListe, QStringLiteral("PanListe"), true);
    PanListe->setGeometry(4, 38, 344, 275);
    SetBackground(PanListe, platform::ToQColor(clBackground));
    PanListe->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* heading = MakeLabel(PanListe, QStringLiteral("StaticText3"),
                              QStringLiteral("NOTES A ECHEANCES"), QRect(56, 8, 223, 31));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setFont(platform::PixelFont(QStringLiteral("Gill Sans MT"), 19, true));
    SetColors(heading, QColor(), QColor(Qt::yellow));

    ListBox1 = new TDueList(PanListe);
    Name(ListBox1, QStringLiteral("ListBox1"));
    ListBox1->setGeometry(40, 40, 257, 185);
    ListBox1->setFont(platform::PixelFont(QStringLiteral("Tahoma"), 19, true));
    ListBox1->setCursor(Qt::PointingHandCursor);
    SetHint(ListBox1, QStringLiteral("Double cliquez sur une note\r    pour voir son contenu"));
    // The list has no colour of its own: the panel shows in the strip below the rows.
    ListBox1->setFrameStyle(QFrame::NoFrame);
    ListBox1->viewport()->setAutoFillBackground(false);
    ListBox1->setAutoFillBackground(false);
    // The view would otherwise fill its viewport with the palette's base colour.
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    // The list's delegate draws only the focus frame itself; the text, the background and the look
    // of a selected row are all up to ListBox1DrawItem, which runs whenever a row needs painting.
    ListBox1->SetDrawItem([this](QPainter& painter, int index, const QRect& rect, bool selected) {
        ListBox1DrawItem(painter, index, rect, selected);
    });
    connect(ListBox1, &TDueList::DblClick, this, &TForm1::ListBox1DblClick);

    // A local pointer is enough: PanListe owns the button and its signal is connected here.
    auto* close = new QPushButton(QStringLiteral("&Fermer la fenetre"), PanListe);
    Name(close, QStringLiteral("SBtFermerliste"), true);
    close->setGeometry(112, 232, 97, 31);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &TForm1::SBtFermerlisteClick);
}

// Makes the page control and its pages. Note k gets tab index k - 1, so Note1 is 0 and Note7 is 6;
// the five pages built after the loop follow at 7 to 11. The index comes from the order of the
// addTab calls alone, so moving a build call renumbers the pages.
void TForm1::BuildPages() {
    PageControl1 = new TPageControl(this);
    Name(PageControl1, QStringLiteral("PageControl1"), true);
    PageControl1->setGeometry(3, 88, 345, 225);

    using Handler = void (TForm1::*)();
    // This table and the two after it run in step with the notes: entry k - 1 is the handler of
    // note k. Each must hold at least kNoteCount entries, as the loop indexes them without a
    // check.
    const Handler titreChange[] = {
        &TForm1::Titre1Change, &TForm1::Titre2Change, &TForm1::Titre3Change, &TForm1::Titre4Change,
        &TForm1::Titre5Change, &TForm1::Titre6Change, &TForm1::Titre7Change};
    const Handler datChange[] = {&TForm1::DatN1Change, &TForm1::DatN2Change, &TForm1::DatN3Change,
                                 &TForm1::DatN4Change, &TForm1::DatN5Change, &TForm1::DatN6Change,
                                 &TForm1::DatN7Change};
    const Handler supClick[] = {&TForm1::SbtsupN1Click, &TForm1::SbtsupN2Click,
                                &TForm1::SbtsupN3Click, &TForm1::SbtsupN4Click,
                                &TForm1::SbtsupN5Click, &TForm1::SbtsupN6Click,
                                &TForm1::SbtsupN7Click};
    for (int k = 1; k <= kNoteCount; ++k) {
        // Made without a parent: addTab hands the page to the page control, which then owns it,
        // while pages_ keeps a way to reach it by number.
        auto* page = new TNotePage(k);
        pages_[k - 1] = page;
        PageControl1->addTab(page, QStringLiteral("Note%1").arg(k));
        // Connected after the page has been built, so nothing its constructor puts in the fields
        // reaches the handlers.
        connect(page->Titre, &QLineEdit::textChanged, this, titreChange[k - 1]);
        connect(page->DatN, &QLineEdit::textChanged, this, datChange[k - 1]);
        connect(page->Sbtsup, &QToolButton::clicked, this, supClick[k - 1]);
    }

    BuildConfigurationPage();
    BuildInfoPage();
    BuildBufferPage();
    BuildOptionsPage();
    BuildViewPage();
    // Pages 8 to 12 are reached from the toolbar only.
    for (int i = kNoteCount; i < PageControl1->count(); ++i) {
        // This hides the tab, not the page: the indexes stay as they are and the page can still be
        // made current.
        PageControl1->setTabVisible(i, false);
    }
    PageControl1->setCurrentIndex(0);
}

// Makes page 8: the choice of reminder delay at the top, and below it a panel with the colour and
// font buttons for the notes. The group and both buttons are kept in members, the labels beside
// the buttons are not.
void TForm1::BuildConfigurationPage() {
    TabSheet8 = new QWidget;
    Name(TabSheet8, QStringLiteral("TabSheet8"), true);
    SetBackground(TabSheet8, platform::ToQColor(clBtnFace));
    PageControl1->addTab(TabSheet8, QStringLiteral("TabSheet8"));

    // One option per entry of kRappelChoices, in the table's order, so an option's position in the
    // list is also its index in the table.
    QStringList options;
    for (const TRappelChoice& choice : kRappelChoices) {
        options << QString::fromUtf8(choice.Option);
    }
    const QString caption = QStringLiteral("Rappel avant l'échéance d'une note");
    RadioGroup1 = new TRadioGroup(QStringLiteral("RadioGroup1"), caption, options, 1, TabSheet8);
    RadioGroup1->setGeometry(8, 0, 321, 121);
    RadioGroup1->setFont(WindowFont(11, true));
    SetColors(RadioGroup1, platform::ToQColor(clTeal), QColor(Qt::white));
    SetHint(RadioGroup1, caption + QLatin1Char('|'));
    connect(RadioGroup1, &TRadioGroup::Click, this, &TForm1::RadioGroup1Click);

    auto* panel3 = new QFrame(TabSheet8);
    Name(panel3, QStringLiteral("Panel3"), true);
    panel3->setGeometry(8, 123, 321, 73);
    SetBackground(panel3, platform::ToQColor(clBackground));

    PanColor = new QPushButton(panel3);
    Name(PanColor, QStringLiteral("PanColor"));
    PanColor->setGeometry(8, 8, 49, 25);
    PanColor->setFlat(true);
    // A click on the button leaves the keyboard focus where it was.
    PanColor->setFocusPolicy(Qt::NoFocus);
    PanColor->setCursor(Qt::PointingHandCursor);
    SetHint(PanColor, QStringLiteral("Choisir la couleur du fond des Notes|"));
    SetBackground(PanColor, platform::ToQColor(clBtnFace));
    connect(PanColor, &QPushButton::clicked, this, &TForm1::PanColorClick);

    // Only moved, not sized, so the label takes the size its bold font needs when it is shown. Its
    // x of 64 clears the button, which ends at 8 + 49 = 57.
    auto* colorLabel =
        MakeLabel(panel3, QStringLiteral("StaticText1"),
                  QStringLiteral("Choisir la couleur du fond des Notes"), QRect(64, 14, 0, 0));
    colorLabel->setFont(WindowFont(11, true));
    SetColors(colorLabel, QColor(), QColor(Qt::white));

    PanFont = new QPushButton(QStringLiteral("Font"), panel3);
    Name(PanFont, QStringLiteral("PanFont"), true);
    PanFont->setGeometry(8, 40, 49, 25);
    PanFont->setFlat(true);
    PanFont->setFocusPolicy(Qt::NoFocus);
    PanFont->setCursor(Qt::PointingHandCursor);
    // A flat button paints no background in most styles until it is pressed; this makes Qt fill it
    // from the palette.
    PanFont->setAutoFillBackground(true);
    SetHint(PanFont, QStringLiteral("Choisir la police de caractères des Notes|"));
    connect(PanFont, &QPushButton::clicked, this, &TForm1::PanFontClick);

    auto* fontLabel =
        MakeLabel(panel3, QStringLiteral("StaticText2"),
                  QStringLiteral("Choisir la police de caractéres des Notes"), QRect(64, 46, 0, 0));
    fontLabel->setFont(WindowFont(11, true));
    SetColors(fontLabel, QColor(), QColor(Qt::white));
}

// Makes page 9, about the program, as one red panel with the rest placed inside it. Only TabSheet9
// is kept in a member; the other widgets are known by local pointers, so the mail link has to be
// connected on the spot.
void TForm1::BuildInfoPage() {
    TabSheet9 = new QWidget;
    Name(TabSheet9, QStringLiteral("TabSheet9"), true);
    SetBackground(TabSheet9, platform::ToQColor(clBtnFace));
    PageControl1->addTab(TabSheet9, QStringLiteral("Infos"));

    auto* panel1 = new QFrame(TabSheet9);
    Name(panel1, QStringLiteral("Panel1"), true);
    panel1->setGeometry(13, 0, 310, 193);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(1);
    SetBackground(panel1, QColor(Qt::red));

    auto* image = new QLabel(panel1);
    Name(image, QStringLiteral("Image1"));
    image->setGeometry(14, 16, 49, 49);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QIcon(QStringLiteral(":/veltrac/image1.svg")).pixmap(QSize(52, 46)));

    auto* title =
        MakeLabel(panel1, QStringLiteral("Titre"), QStringLiteral("Veltrac"), QRect(88, 4, 0, 0));
    title->setFont(platform::PixelFont(QStringLiteral("Lucida Bright"), 27, true));
    title->setAlignment(Qt::AlignCenter);
    SetColors(title, QColor(), QColor(Qt::blue));
    // Has to follow setFont, or the label would be fitted to the default font and not to these
    // 27-pixel letters.
    title->adjustSize();

    auto* version = MakeLabel(panel1, QStringLiteral("Version"), QStringLiteral("Version 1.2"),
                              QRect(225, 11, 0, 0));
    version->setFont(platform::PixelFont(QStringLiteral("Comic Sans MS"), 12, true));
    version->setAlignment(Qt::AlignCenter);
    version->adjustSize();

    auto* droit = MakeLabel(panel1, QStringLiteral("Droit"),
                            QStringLiteral("Écrit et offert par l'équipe de Veltrac, 2026"),
                            QRect(80, 38, 177, 27));
    droit->setFont(WindowFont(11, true));
    droit->setAlignment(Qt::AlignCenter);
    droit->setWordWrap(true);
    SetColors(droit, QColor(), QColor(Qt::white));

    auto* mailto = new TClickableLabel(
        QStringLiteral("Mailto : ") + QString::fromLatin1(kAdresseContact), panel1);
    Name(mailto, QStringLiteral("Mailto"), true);
    mailto->move(80, 72);
    QFont link = platform::PixelFont(QStringLiteral("MS Sans Serif"), 13);
    link.setUnderline(true);
    mailto->setFont(link);
    SetColors(mailto, QColor(), QColor(Qt::blue));
    mailto->setCursor(Qt::PointingHandCursor);
    SetHint(mailto, QStringLiteral("CLIQUER 2 FOIS"));
    // Fitted last, so that the area that takes the clicks matches the text in its final font.
    mailto->adjustSize();
    connect(mailto, &TClickableLabel::Click, this, &TForm1::MailtoClick);

    auto* label1 = MakeLabel(
        panel1, QStringLiteral("Label1"),
        QStringLiteral("Veltrac vous permet de gérer des notes à la volée mais en plus il "
                       "vous avertit si leurs échéances est dépassées (grâce à une petite "
                       "alarme)"),
        QRect(8, 96, 295, 39));
    label1->setFont(WindowFont(11, true));
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    SetColors(label1, QColor(Qt::yellow), platform::ToQColor(clNavy));

    // The boxes inside panel1 follow each other without overlap: the text above ends at 96 + 39 =
    // 135, this one runs from 145 to 186, and the panel is 193 high.
    auto* panel2 = new QFrame(panel1);
    Name(panel2, QStringLiteral("Panel2"), true);
    panel2->setGeometry(40, 145, 241, 41);
    SetBackground(panel2, platform::ToQColor(clInfoBk));
    auto* comment =
        MakeLabel(panel2, QStringLiteral("Commentaire"),
                  QStringLiteral("L'auteur autorise chacun à utiliser ce programme et à le "
                                 "transmettre librement."),
                  QRect(0, 0, 241, 41));
    comment->setAlignment(Qt::AlignCenter);
    comment->setWordWrap(true);
}

// Makes page 10, with two areas one above the other: the first ends at y = 89 and the second
// starts at 96. Both are read-only, so what they hold comes from the program and not from typing.
void TForm1::BuildBufferPage() {
    TabSheet10 = new QWidget;
    Name(TabSheet10, QStringLiteral("TabSheet10"), true);
    SetBackground(TabSheet10, platform::ToQColor(clBtnFace));
    PageControl1->addTab(TabSheet10, QStringLiteral("TabSheet10"));
    MemoMemoire = MakeBufferArea(TabSheet10, QStringLiteral("MemoMemoire"), QRect(3, 0, 326, 89));
    // As wide as the note areas, in the window's font: what it displays is what is printed.
    MemoImprime = MakeBufferArea(TabSheet10, QStringLiteral("MemoImprime"), QRect(3, 96, 326, 97));
}

// Makes page 11, with the choice of what to print and, below it, the button that erases all the
// notes.
void TForm1::BuildOptionsPage() {
    TabSheet11 = new QWidget;
    Name(TabSheet11, QStringLiteral("TabSheet11"), true);
    SetBackground(TabSheet11, platform::ToQColor(clBtnFace));
    PageControl1->addTab(TabSheet11, QStringLiteral("TabSheet11"));

    QStringList entries;
    for (int k = 1; k <= kNoteCount; ++k) {
        entries << QStringLiteral("Note %1").arg(k);
    }
    // Comes after the notes, so with seven of them positions 0 to 6 are Note 1 to Note 7 and
    // position 7 stands for them all.
    entries << QStringLiteral("Toutes les Notes");
    RadioGroup2 = new TRadioGroup(QStringLiteral("RadioGroup2"),
                                  QStringLiteral("Impression des notes"), entries, 2, TabSheet11);
    RadioGroup2->setGeometry(8, 3, 321, 110);
    RadioGroup2->setFont(WindowFont(11, true));
    SetColors(RadioGroup2, platform::ToQColor(clInfoBk));
    RadioGroup2->setCursor(Qt::PointingHandCursor);
    connect(RadioGroup2, &TRadioGroup::Click, this, &TForm1::RadioGroup2Click);

    auto* eraseAll =
        new QPushButton(QStringLiteral("Effacer toutes les notes simultanément"), TabSheet11);
    Name(eraseAll, QStringLiteral("SbtEffacernotes"), true);
    eraseAll->setGeometry(56, 136, 217, 41);
    eraseAll->setFlat(true);
    // The button cannot be reached with Tab, so a stray Space does not press it.
    eraseAll->setFocusPolicy(Qt::NoFocus);
    eraseAll->setCursor(Qt::PointingHandCursor);
    connect(eraseAll, &QPushButton::clicked, this, &TForm1::SbtEffacernotesClick);
}

// Makes page 12, the last one, filled by a single area. RichEdit1 is a QPlainTextEdit despite its
// name, with the same wrapping and scroll bars as the areas of the buffer page.
void TForm1::BuildViewPage() {
    TabSheet12 = new QWidget;
    Name(TabSheet12, QStringLiteral("TabSheet12"), true);
    SetBackground(TabSheet12, platform::ToQColor(clBtnFace));
    PageControl1->addTab(TabSheet12, QStringLiteral("Visualisation memos"));
    RichEdit1 = MakeBufferArea(TabSheet12, QStringLiteral("RichEdit1"), QRect(0, 0, 329, 193));
}

}  // namespace veltrac::ui
