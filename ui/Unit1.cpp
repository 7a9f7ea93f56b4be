// The main window's life (creation, start-up, showing, hiding to the tray, closing; its saver
// and its closer do the saving and decide the closes), the note pages and the due-notes
// list. Its controls are built in Unit1Controls.cpp; the toolbar's page commands, the pages
// they open, printing and the help are in Unit1ToolbarPages.cpp.
#include "ui/Unit1.h"

#include "core/DateForm.h"
#include "core/Errors.h"
#include "core/FileSession.h"
#include "core/Settings.h"
#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/KeepOnScreen.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/TrayIcon.h"
#include "platform/WindowActivation.h"
#include "ui/BufferPage.h"
#include "ui/CommonControls.h"
#include "ui/ConfigurationPage.h"
#include "ui/DueFlowsWindow.h"
#include "ui/DueList.h"
#include "ui/DueListPanel.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/NoteArea.h"
#include "ui/NotePage.h"
#include "ui/NotesSaver.h"
#include "ui/OptionsPage.h"
#include "ui/Pictures.h"
#include "ui/RadioGroup.h"
#include "ui/Unit2.h"
#include "ui/ViewPage.h"
#include "ui/WindowCloser.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TextAreaLines.h"
#include "ui/text/TitleEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <optional>

namespace veltrac {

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

}  // namespace

TForm1::TForm1(TServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      dateEdits_{services.dates.Clock(), services.dates.Locale(),
                 [this](const std::string& message) { services_.dialogs.ShowError(message); }},
      notes_(services.dates),
      saver_(std::make_unique<TNotesSaver>(notes_, services.files, services.dialogs)),
      colorDialogColor_(Qt::black),
      fontDialogFont_{PointFont(QString::fromUtf8(kPoliceNomInitiale), kPoliceTailleInitiale),
                      ToQColor(clWindowText)} {
    Name(this, QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrac v1.1"));
    setWindowIcon(Picture(QStringLiteral("veltrac")));
    setFixedSize(351, 314);
    move(226, 112);
    setFont(WindowFont(11));
    SetBackground(this, ToQColor(clLime));

    // The due-notes panel comes first so that it lies beneath the page control and the
    // fields until it is first brought to the front.
    BuildDueListPanel();
    BuildToolbar();
    BuildFields();
    BuildPages();
    FollowBook();
    flows_ = std::make_unique<TDueFlowsWindow>(services_, notes_, *PanListe,
                                               [this] { SaveForValidation(); });
    closer_ = std::make_unique<TWindowCloser>(*this, *saver_, services_.dialogs);

    connect(&services_.tray, &ITrayIcon::LeftButtonPressed, this, &TForm1::TrayIconNotify);
    // A panel that crashes, restarts or drops the icon while the window is hidden would leave
    // no way back to it: the window comes up as from its icon.
    connect(&services_.tray, &ITrayIcon::HostGone, this, &TForm1::ShowMainWindow);
}

TForm1::~TForm1() = default;

bool TForm1::RunHandler(const std::function<void()>& handler) {
    if (const auto error = RunForUser(handler)) {
        services_.dialogs.ShowError(*error);
        return false;
    }
    return true;
}

// ---- start-up, showing, hiding, closing -------------------------------------------------

void TForm1::FormCreate() {
    // What was read is shown even when reading failed; the error comes after.
    const auto readError = RunForUser([this] {
        notes_.Load([this](TNoteBook& book) {
            TLitConfigResult read = services_.files.Read(book);
            TabSheet10->ShowFileLines(std::move(read.notesBuffer));
        });
    });
    // The notes' colour and font, also when reading failed; then each new choice of them.
    // Followed only from here, so that what the read changed is applied once, here.
    ChargerOptionsNotes();
    connect(&notes_, &TNoteBookController::optionsChanged, this, &TForm1::ChargerOptionsNotes,
            Qt::UniqueConnection);
    const std::optional<std::string>& settingsError = services_.files.SettingsError();
    const std::vector<TUnreadDate>& unreadDates = services_.files.UnreadDates();
    // A settings file that could not be read is a failed reading too, reported after the
    // notes file's; then the due dates that no date form reads, with their notes.
    for (const auto& error : {readError, settingsError}) {
        if (error) {
            services_.dialogs.ShowError(*error);
        }
    }
    if (!unreadDates.empty()) {
        services_.dialogs.ShowError(UnreadDatesMessage(notes_.Book(), unreadDates));
    }
    // The normalisation would stop at an unread date, changing nothing: it was reported
    // above, with its note, instead.
    if (!readError && !settingsError && unreadDates.empty()) {
        RunHandler(
            [this] { notes_.Change([](TNoteBook& book) { book.NormaliserEcheances(); }, true); });
    }
    services_.tray.Install(windowIcon(), QString::fromUtf8(kInfobulleIcone));
    // What the window now holds is what the files hold: typing from here on is unsaved.
    saver_->StartedFromFiles();
}

void TForm1::ChargerOptionsNotes() {
    for (TNotePage* page : pages_) {
        if (page->Made()) {
            page->ShowOptions();
        }
    }
}

void TForm1::FormShow() {
    RunHandler(
        [this] { notes_.Change([this](TNoteBook& book) { StartupFlow(book, *flows_); }, false); });
}

void TForm1::SetSplash(ISplash* splash) {
    flows_->SetSplash(splash);
}

void TForm1::ShowMainWindow() {
    if (showing_ || isVisible()) {
        return;
    }
    showing_ = true;
    FormShow();
    if (ISplash* splash = flows_->Splash()) {
        splash->CheckOver();
    }
    // Where the user sees it: its place if that fits a screen (a monitor may have gone, or
    // the scale changed, while it was hidden).
    KeepOnScreen(*this);
    show();
    raise();
    activateWindow();
    showing_ = false;
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame is known once the window is up: with it, the window may no
    // longer fit where it was placed.
    if (!placedWithFrame_ && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        placedWithFrame_ = true;
        KeepOnScreen(*this);
    }
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    // A press on the window's own background gives it the keyboard, so that F1 reaches it.
    // Only there: a press on the toolbar or a label leaves the keyboard where it is (the
    // window takes no click focus, which Qt would hand it for a press on any of them).
    if (childAt(event->position().toPoint()) == nullptr) {
        setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

void TForm1::TrayIconNotify() {
    ComeUp(services_.tray.TakeActivationToken());
}

void TForm1::ComeUp(const QString& activationToken) {
    services_.activation.BringUp(*this, activationToken, [this, &activationToken] {
        if (!isVisible()) {
            ShowMainWindow();
            return;
        }
        // Minimised from the desktop's title bar or task list, which offer it anyway.
        if (isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
        raise();
        activateWindow();
        if (activationToken.isEmpty()) {
            QApplication::alert(this);
        }
    });
}

void TForm1::SbtMinimiserClick() {
    // Without the icon in a notification area there would be no way back to the window.
    if (!services_.tray.IsAvailable() || !services_.tray.IsInstalled()) {
        services_.dialogs.ShowMessage(kPasDeZoneDeNotification);
        return;
    }
    // What waits to be kept is kept before the window hides.
    emit GoingToTray();
    hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!closer_->MayClose()) {
        return;
    }
    services_.tray.Remove();
    if (help_) {
        help_->close();
    }
    event->accept();
    emit Closed();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Decorations Qt draws itself (on GNOME's Wayland) offer maximising whatever the window's
    // hints say: the window keeps its one size and place.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
            Qt::QueuedConnection);
    }
}

void TForm1::CloseWhenFree() {
    closer_->CloseWhenFree();
}

// ---- saving ---------------------------------------------------------------------------

void TForm1::SaveForValidation() {
    // Only the validation shows the written lines in the buffer page: a close or a stop ends
    // the program, and with large notes filling that page costs as much as the save itself.
    std::vector<std::string> lines;
    try {
        lines = saver_->Save();
    } catch (const std::exception&) {
        saver_->TellOtherVersions();
        throw;
    }
    TabSheet10->ShowFileLines(std::move(lines));
    saver_->TellOtherVersions();
    saver_->TellReplacedCharacters();
}

void TForm1::Btvalidation1Click() {
    RunHandler([this] {
        notes_.Change([this](TNoteBook& book) { ValidationFlow(book, *flows_); }, false);
    });
}

// ---- following the book ---------------------------------------------------------------

void TForm1::FollowBook() {
    connect(&notes_, &TNoteBookController::noteChanged, this, [this](int note, TNoteField field) {
        if (field == TNoteField::Title) {
            // The tabs keep their first captions until a title is set.
            PageControl1->setTabText(note - 1, Q(notes_.Book().Note(note).Titre));
        } else if (field == TNoteField::Highlight) {
            ShowTabHighlight(note);
        }
    });
    connect(&notes_, &TNoteBookController::sharedChanged, this, [this](TSharedField field) {
        const TNoteBook& book = notes_.Book();
        if (field == TSharedField::ReferenceDate) {
            SetTextQuietly(Datejour, Q(book.Datejour));
        } else if (field == TSharedField::Reminder) {
            Edrappel->setText(Q(book.LibelleRappel));
            Edval->setText(Q(book.Edval));
        }
    });
}

void TForm1::ShowTabHighlight(int note) {
    const bool on = notes_.Book().Note(note).Surligne;
    QTabBar* tabs = PageControl1->tabBar();
    const int index = note - 1;
    // Red text on the tab; the tooltip says why, also to a screen reader.
    tabs->setTabTextColor(index, on ? ToQColor(clRed) : QColor());
    tabs->setTabToolTip(index, on ? QString::fromUtf8(kNoteAEcheance) : QString());
}

// ---- note pages ---------------------------------------------------------------------------

void TForm1::DatejourChange() {
    // A date picked in the reference field's calendar is the one validation uses.
    notes_.SetReferenceDate(Datejour->text().toStdString());
}

void TForm1::TitreChange(int note) {
    Page(note).Make();
    notes_.SetTitle(note, Page(note).Titre->text().toStdString());
}

void TForm1::DatNChange(int note) {
    Page(note).Make();
    notes_.SetDueDate(note, Page(note).DatN->text().toStdString());
}

void TForm1::SbtsupNClick(int note) {
    TNotePage& page = Page(note);
    page.Make();
    if (page.Lines().empty()) {
        services_.dialogs.ShowMessage(kAucuneNote);
        return;
    }
    if (!services_.dialogs.Confirm(kConfirmerEffacement)) {
        return;
    }
    if (page.Lines().empty()) {
        return;
    }
    notes_.EraseNote(note);
}

void TForm1::SbtEffacernotesClick() {
    if (!services_.dialogs.Confirm(kConfirmerToutEffacer)) {
        return;
    }
    notes_.EraseAllNotes();
}

// ---- due-notes panel ---------------------------------------------------------------------

void TForm1::ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
    const QColor band = index % 2 == 0 ? ToQColor(clLime) : ToQColor(clInfoBk);
    painter.fillRect(rect, band);
    const QString text = ListBox1->item(index) ? ListBox1->item(index)->text() : QString();
    const QRect place = rect.adjusted(30, 2, 0, 0);
    painter.setFont(ListBox1->font());
    painter.setPen(kTextOnFixed);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (selected) {
        painter.setPen(ToQColor(clRed));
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

}  // namespace veltrac
