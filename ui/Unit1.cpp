#include "ui/Unit1.h"

#include "core/Errors.h"
#include "core/Settings.h"
#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/TrayIcon.h"
#include "ui/Cp1252Input.h"
#include "ui/DueList.h"
#include "ui/HelpWindow.h"
#include "ui/Hint.h"
#include "ui/MainWindowStyle.h"
#include "ui/NotePage.h"
#include "ui/RadioGroup.h"
#include "ui/TextAreaLines.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace veltrac::ui {

namespace {

constexpr const char* kAucuneNote = "Operation Impossible, Aucune note n'est inscrite";
constexpr const char* kConfirmerEffacement =
    "Etes-vous sur de vouloir EFFACER la note ? \r    Vos données seront SUPPRIMEES !! ";
constexpr const char* kConfirmerToutEffacer =
    "Etes-vous sur de vouloir EFFACER toutes les notes ? \r Vos données seront SUPPRIMEES "
    "définitivement !! ";
constexpr const char* kPasDeZoneDeNotification =
    "Veltrac ne peut pas se cacher : ce bureau n'a pas de zone de notification, et la fenêtre "
    "ne pourrait plus être rappelée.";
constexpr const char* kInfobulleIcone = "Montrer Veltrac v1.1 !";
constexpr const char* kNoteAEcheance = "Note à échéance";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

void SetLines(QPlainTextEdit* edit, const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) {
        text << Q(line);
    }
    edit->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace

TForm1::TForm1(TServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      book_(services.dates),
      colorDialogColor_(Qt::black),
      fontDialogFont_{platform::PointFont(QStringLiteral("MS Sans Serif"), kPoliceTailleInitiale),
                      platform::ToQColor(clWindowText)} {
    Name(this, QStringLiteral("Form1"), true);
    setWindowTitle(QStringLiteral("Veltrac v1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/veltrac/veltrac.svg")));
    setFixedSize(351, 314);
    move(226, 112);
    setFont(platform::PixelFont(QStringLiteral("MS Sans Serif"), 11));
    SetBackground(this, platform::ToQColor(clLime));
    // Clicking the window's own background gives it the keyboard, so that F1 reaches it.
    setFocusPolicy(Qt::ClickFocus);

    // The due-notes panel comes first so that it lies beneath the page control and the
    // fields until it is first brought to the front.
    BuildDueListPanel();
    BuildToolbar();
    BuildFields();
    BuildPages();

    connect(&services_.tray, &platform::ITrayIcon::LeftButtonPressed, this,
            &TForm1::TrayIconNotify);
}

TForm1::~TForm1() = default;

void TForm1::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs.ShowError(e.what());
    }
}

// ---- start-up, showing, hiding, closing -------------------------------------------------

void TForm1::FormCreate() {
    std::string readError;
    try {
        SetLines(MemoMemoire, veltrac::LitConfig(book_, services_.dataFolder).notesBuffer);
    } catch (const std::exception& e) {
        readError = e.what();
    }
    ShowBook();
    if (!readError.empty()) {
        services_.dialogs.ShowError(readError);
    } else {
        RunHandler([this] {
            ChargerOptionsNotes();
            book_.NormaliserEcheances();
            ShowDueDates();
        });
    }
    services_.tray.Install(windowIcon(), QString::fromUtf8(kInfobulleIcone));
}

void TForm1::FormShow() {
    RunHandler([this] { FluxDemarrage(book_, *this); });
    ShowDerivedFields();
}

void TForm1::ShowMainWindow() {
    if (showing_ || isVisible()) {
        return;
    }
    showing_ = true;
    FormShow();
    show();
    raise();
    activateWindow();
    showing_ = false;
}

void TForm1::TrayIconNotify() {
    ShowMainWindow();
}

void TForm1::SbtMinimiserClick() {
    // Without a notification area there would be no way back to the window.
    if (!services_.tray.IsAvailable() || !services_.tray.IsInstalled()) {
        services_.dialogs.ShowMessage(kPasDeZoneDeNotification);
        return;
    }
    hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
    try {
        SauveConfig();
    } catch (const std::exception& e) {
        services_.dialogs.ShowError(e.what());
        event->ignore();
        return;
    }
    services_.tray.Remove();
    if (help_) {
        help_->close();
    }
    event->accept();
    emit Closed();
}

void TForm1::SaveNow() {
    RunHandler([this] { SauveConfig(); });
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

// ---- the due-date flows' window operations -----------------------------------------------

std::string TForm1::DateDuJour() {
    return services_.dates.TodayText();
}

void TForm1::AfficherMessage(const std::string& text) {
    services_.dialogs.ShowMessage(text);
}

void TForm1::JouerSon(const std::string& name) {
    services_.sound.PlayAsync(name);
}

void TForm1::TraiterEvenements() {
    services_.pump.ProcessEvents();
}

void TForm1::Attendre(int milliseconds) {
    services_.pump.Wait(milliseconds);
}

void TForm1::Surligner(int note, bool on) {
    SetPageHighlight(note, on);
}

void TForm1::ViderListe() {
    ListBox1->clear();
}

void TForm1::EcrireLigneListe(int note, const std::string& text) {
    while (ListBox1->count() < note) {
        ListBox1->addItem(QString());
    }
    ListBox1->item(note - 1)->setText(Q(text));
}

void TForm1::PanneauAuPremierPlan() {
    PanListe->raise();
}

void TForm1::MontrerPanneau() {
    PanListe->show();
}

void TForm1::CacherPanneau() {
    PanListe->hide();
}

void TForm1::MontrerSplash() {
    if (splash_) {
        splash_->ShowNow();
    }
}

void TForm1::CacherSplash() {
    if (splash_) {
        splash_->hide();
    }
}

void TForm1::SauveConfig() {
    SyncLignes();
    SetLines(MemoMemoire, veltrac::SauveConfig(book_, services_.dataFolder));
}

void TForm1::Btvalidation1Click() {
    RunHandler([this] { FluxValidation(book_, *this); });
    ShowDerivedFields();
}

// ---- showing the book ---------------------------------------------------------------------

void TForm1::SyncLignes() {
    for (int k = 1; k <= kNoteCount; ++k) {
        book_.Note(k).Lignes = DisplayedLines(*Page(k).Memo);
    }
}

void TForm1::ShowNoteTexts() {
    for (int k = 1; k <= kNoteCount; ++k) {
        Page(k).Memo->setPlainText(TextOfLines(book_.Note(k).Lignes));
    }
}

void TForm1::ShowDueDates() {
    for (int k = 1; k <= kNoteCount; ++k) {
        Page(k).DatN->setText(Q(book_.Note(k).Echeance));
    }
}

void TForm1::ShowDerivedFields() {
    Datejour->setText(Q(book_.Datejour));
    for (int k = 1; k <= kNoteCount; ++k) {
        Page(k).Edit->setText(Q(book_.Note(k).JoursRestants));
    }
}

void TForm1::ShowBook() {
    // Setting a control runs its change handler, as the user's edit would: a title renames
    // its page, a due date re-marks it, the reminder choice applies its lead.
    ShowNoteTexts();
    Datejour->setText(Q(book_.Datejour));
    Edval->setText(Q(book_.Edval));
    SetBackground(PanColor, platform::ToQColor(book_.CouleurFond));
    QFont sample = platform::PointFont(Q(book_.PoliceNom), book_.PoliceTaille);
    PanFont->setFont(sample);
    SetColors(PanFont, QColor(), platform::ToQColor(book_.PoliceCouleur));
    ShowDueDates();
    for (int k = 1; k <= kNoteCount; ++k) {
        Page(k).Titre->setText(Q(book_.Note(k).Titre));
    }
    ShowPrintCaptions();
    RadioGroup1->SetItemIndex(book_.RappelIndex);
    Edrappel->setText(Q(book_.LibelleRappel));
    Edval->setText(Q(book_.Edval));
}

void TForm1::ShowPrintCaptions() {
    for (int k = 1; k <= kNoteCount; ++k) {
        const QString caption = Q(book_.TitresImpression[k - 1]);
        RadioGroup2->SetItemText(k - 1, caption);
        // An untitled entry shows nothing; a screen reader still says which note it prints.
        RadioGroup2->Button(k - 1)->setAccessibleName(
            caption.isEmpty() ? QStringLiteral("Note %1").arg(k) : QString());
    }
}

void TForm1::ChargerOptionsNotes() {
    for (int k = 1; k <= kNoteCount; ++k) {
        SetBackground(Page(k).Memo, platform::ToQColor(book_.CouleurFond));
    }
    ApplyNotesFont();
}

void TForm1::ApplyNotesFont() {
    // Only name, colour and size: the note areas stay bold whatever the chosen style.
    for (int k = 1; k <= kNoteCount; ++k) {
        TNoteTextEdit* memo = Page(k).Memo;
        memo->setFont(platform::PointFont(Q(book_.PoliceNom), book_.PoliceTaille, true));
        SetColors(memo, QColor(), platform::ToQColor(book_.PoliceCouleur));
    }
}

void TForm1::SetPageHighlight(int note, bool on) {
    QTabBar* tabs = PageControl1->tabBar();
    const int index = note - 1;
    // Red text on the tab; the tooltip says why, also to a screen reader.
    tabs->setTabTextColor(index, on ? QColor(Qt::red) : QColor());
    tabs->setTabToolTip(index, on ? QString::fromUtf8(kNoteAEcheance) : QString());
}

// ---- note pages ---------------------------------------------------------------------------

void TForm1::TitreChange(int note) {
    const QString text = Page(note).Titre->text();
    book_.Note(note).Titre = text.toStdString();
    PageControl1->setTabText(note - 1, text);
}

void TForm1::DatNChange(int note) {
    const std::string text = Page(note).DatN->text().toStdString();
    book_.Note(note).Echeance = text;
    if (keepHighlights_) {
        return;
    }
    // While the text is not a date (being typed), the highlight stays as it is.
    if (const auto highlight = SurlignageApresChangement(book_, text)) {
        book_.Note(note).Surligne = *highlight;
        SetPageHighlight(note, *highlight);
    }
}

void TForm1::SbtsupNClick(int note) {
    TNotePage& page = Page(note);
    if (DisplayedLines(*page.Memo).empty()) {
        services_.dialogs.ShowMessage(kAucuneNote);
        return;
    }
    if (!services_.dialogs.Confirm(kConfirmerEffacement)) {
        return;
    }
    if (DisplayedLines(*page.Memo).empty()) {
        return;
    }
    book_.EffacerNote(note);
    page.Memo->clear();
    page.Titre->setText(Q(book_.Note(note).Titre));
    keepHighlights_ = true;
    page.DatN->setText(Q(book_.Note(note).Echeance));
    keepHighlights_ = false;
}

void TForm1::SbtEffacernotesClick() {
    if (!services_.dialogs.Confirm(kConfirmerToutEffacer)) {
        return;
    }
    book_.EffacerToutesNotes();
    for (int k = 1; k <= kNoteCount; ++k) {
        Page(k).Memo->clear();
        Page(k).Titre->setText(Q(book_.Note(k).Titre));
    }
    keepHighlights_ = true;
    ShowDueDates();
    keepHighlights_ = false;
    book_.ActualiserTitresImpression();
    ShowPrintCaptions();
}

// ---- due-notes panel ---------------------------------------------------------------------

void TForm1::ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
    const QColor band = index % 2 == 0 ? platform::ToQColor(clLime) : platform::ToQColor(clInfoBk);
    painter.fillRect(rect, band);
    const QString text = ListBox1->item(index) ? ListBox1->item(index)->text() : QString();
    const QRect place = rect.adjusted(30, 2, 0, 0);
    painter.setFont(ListBox1->font());
    painter.setPen(platform::ToQColor(clWindowText));
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (selected) {
        painter.setPen(QColor(Qt::red));
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

void TForm1::ListBox1DblClick() {
    const int rows = std::min(ListBox1->count(), kNoteCount);
    for (int i = 0; i < rows; ++i) {
        if (ListBox1->item(i)->isSelected()) {
            PageControl1->setCurrentWidget(&Page(i + 1));
        }
    }
    PanListe->hide();
}

void TForm1::SBtFermerlisteClick() {
    PanListe->hide();
}

}  // namespace veltrac::ui
