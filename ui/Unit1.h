#pragma once

#include "core/Echeances.h"
#include "core/NoteBook.h"
#include "core/Settings.h"
#include "dateedit/EzDateEnvironment.h"
#include "platform/StandardDialogs.h"
#include "ui/NoteBookController.h"
#include "ui/Services.h"
#include "ui/WarnedWindow.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMoveEvent;
class QTabWidget;

namespace veltrac {
class TEzDateEdit;
}

namespace veltrac {

class TBufferPage;
class TConfigurationPage;
class TDueList;
class TDueFlowsWindow;
class TDueListPanel;
class THelpWindow;
class TInfoPage;
class TNotePage;
class TNotesSaver;
class TOptionsPage;
class ISplash;
class TViewPage;
class TWindowCloser;

// The main window: toolbar, reference date, reminder banner, the twelve pages and the
// due-notes panel. Its note book is owned by its controller (TNoteBookController), which every
// change goes through and which tells the controls what changed. Its saves are its saver's
// (TNotesSaver), whether a close goes through its closer's (TWindowCloser).
// The controls' change handlers run for the user's edits; when the window writes a control
// itself no handler runs.
// Unit1.cpp holds the window's life, the note pages and the due-notes list; Unit1Controls.cpp
// builds the controls; Unit1ToolbarPages.cpp holds the pages the toolbar opens, printing and
// the help.
class TForm1 : public QWidget, public IWarnedWindow {
    Q_OBJECT
public:
    explicit TForm1(TServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The splash window the start-up check shows and hides (created after this window).
    void SetSplash(ISplash* splash);

    // Makes the window visible: the start-up check runs first, then the window comes up.
    void ShowMainWindow();

    // The note book's owner.
    TNoteBookController& Notes() { return notes_; }
    // The window as the hidden warning sees it.
    QWidget& Widget() override { return *this; }
    const TNoteBook& Values() const override { return notes_.Book(); }
    // The note book, each note's lines those its text area displays (or would).
    const TNoteBook& Book() { return notes_.WithDisplayedLines(); }
    // What the window holds, written to the files or kept in a recovery copy.
    TNotesSaver& Saver() { return *saver_; }

    // A close that arrives while a box, dialog or menu of the program is open (its own loop
    // running): it is carried out once the program is back in its main loop (TWindowCloser).
    void CloseWhenFree();

    // Start-up work: settings and notes, note options, normalisation, tray icon.
    void FormCreate();
    // Gives the note text areas the book's colour and font: at start right after the files
    // are read, then at each new choice. A page made later takes them the same way.
    void ChargerOptionsNotes();
    // The start-up check, run each time the window comes up.
    void FormShow();

signals:
    void Closed();  // the window closed after saving: the program ends
    // The window is about to hide in the tray: what waits to be kept is kept now, since in
    // the tray the program wakes for nothing.
    void GoingToTray();

public slots:
    // Left press on the notification-area icon: as a request from elsewhere, with the token
    // the host gave with the press.
    void TrayIconNotify();
    // A request from elsewhere on the desktop (a second start, a click on the program's
    // notification) vouched for by `activationToken`: the window comes up as from the icon
    // when hidden, is restored when minimised, and is raised and given the keyboard in every
    // case. Without a token the desktop is also asked to draw the user's eye to it, since it
    // may keep the window behind the one the user is in.
    void ComeUp(const QString& activationToken) override;
    void SbtMinimiserClick();
    void Btvalidation1Click();
    void BtConfiguration1Click();
    void SbtOptionsClick();
    void SbtInfosClick();
    void SbtVisutexteClick();
    void SbAideClick();
    void DatejourChange();

    // Each kind of the seven pages' numbered handlers is one function of the note's number:
    // TitreChange(k) is Titre1Change to Titre7Change, DatNChange(k) DatN1Change to
    // DatN7Change, SbtsupNClick(k) SbtsupN1Click to SbtsupN7Click.
    void TitreChange(int note);
    void DatNChange(int note);
    void SbtsupNClick(int note);
    void SbtEffacernotesClick();

    void ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void ListBox1DblClick();
    void SBtFermerlisteClick();

    void RadioGroup1Click();
    void PanColorClick();
    void PanFontClick();
    void MailtoClick();

    void RadioGroup2Click();
    // Imprime(k) is Imprime1 to Imprime7: prints note k.
    void Imprime(int note);
    void Imprimetout();

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;  // FormKeyUp
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The validation's save: the written lines also go to the buffer page.
    void SaveForValidation();

    void BuildToolbar();
    void BuildFields();
    void BuildDueListPanel();
    void BuildPages();

    // The print command over these lines, as the print buffer displays them.
    void PrintThroughBuffer(const std::vector<std::string>& lines);

    // Runs what the user asked for; a failure ends it and is shown by the error display.
    // Returns whether it completed.
    bool RunHandler(const std::function<void()>& handler);
    // The window's own controls follow the book: the tab captions and highlights, the
    // reference date, the reminder fields.
    void FollowBook();
    void ShowTabHighlight(int note);
    void ShowHelp(const QString& fileName);
    // Ctrl+P: the options page, with the keyboard on its print choice.
    void PrintChoiceShortcut();

    TNotePage& Page(int note) const { return *pages_.at(static_cast<std::size_t>(note - 1)); }

    TServices& services_;
    // Today, the date form and the error display of every date field of the window.
    const TEzDateEnvironment dateEdits_;
    TNoteBookController notes_;
    // The window's side of the due-date flows.
    std::unique_ptr<TDueFlowsWindow> flows_;
    bool showing_ = false;
    // Whether the window was kept on screen with its frame, once the frame was known.
    bool placedWithFrame_ = false;
    std::unique_ptr<TNotesSaver> saver_;
    std::unique_ptr<TWindowCloser> closer_;
    // The dialogs start from their own last confirmed choice, never from the swatch or sample.
    QColor colorDialogColor_;
    TFontChoice fontDialogFont_;

    QWidget* ToolBar1 = nullptr;
    TEzDateEdit* Datejour = nullptr;
    QLineEdit* Edrappel = nullptr;
    QLineEdit* Edval = nullptr;
    QTabWidget* PageControl1 = nullptr;
    std::array<TNotePage*, kNoteCount> pages_{};
    TConfigurationPage* TabSheet8 = nullptr;
    TInfoPage* TabSheet9 = nullptr;
    TBufferPage* TabSheet10 = nullptr;
    TOptionsPage* TabSheet11 = nullptr;
    TViewPage* TabSheet12 = nullptr;
    TDueListPanel* PanListe = nullptr;
    TDueList* ListBox1 = nullptr;
    THelpWindow* help_ = nullptr;
};

}  // namespace veltrac
