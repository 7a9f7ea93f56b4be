#pragma once

#include "core/Echeances.h"
#include "core/NoteBook.h"
#include "core/Recovery.h"
#include "core/Settings.h"
#include "dateedit/EzDateEnvironment.h"
#include "platform/StandardDialogs.h"
#include "ui/Services.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QTabWidget;

namespace veltrac {
class TEzDateEdit;
}

namespace veltrac::ui {

class TBufferPage;
class TConfigurationPage;
class TDraftKeeper;
class TDueList;
class TDueListPanel;
class THelpWindow;
class TInfoPage;
class TNotePage;
class TOptionsPage;
class TSplash;
class TViewPage;

// The main window: toolbar, reference date, reminder banner, the twelve pages and the
// due-notes panel. It owns the note book, which holds every value but the notes' text:
// that belongs to the note areas, and the book takes their lines when it is read whole.
// The controls' change handlers run for the user's edits; when the window writes a control
// itself no handler runs, and the window does what follows from the new value.
class TForm1 : public QWidget, private IFenetreEcheances {
    Q_OBJECT
public:
    explicit TForm1(TServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The splash window the start-up check shows and hides (created after this window).
    void SetSplash(TSplash* splash) { splash_ = splash; }

    // Makes the window visible: the start-up check runs first, then the window comes up.
    void ShowMainWindow();

    const TNoteBook& Book() const { return book_; }

    // Saves both files and raises the save's error (the window closes, or the program is
    // being stopped).
    void SaveNow();

    // What the window holds, for the draft of unsaved typing.
    TEtatNonEnregistre UnsavedState() const;
    // The typing is safe in a recovery copy: the draft goes.
    void KeptElsewhere();

    // A close that arrives while a box, dialog or menu of the program is open (its own loop
    // running): it is carried out once the program is back in its main loop, so that what
    // the box was asked for is done and saved first, and no close is dropped.
    void CloseWhenFree();

    // Start-up work: settings and notes, note options, normalisation, tray icon.
    void FormCreate();
    // The start-up check, run each time the window comes up.
    void FormShow();

signals:
    void Closed();  // the window closed after saving: the program ends

public slots:
    void TrayIconNotify();  // left press on the notification-area icon
    void SbtMinimiserClick();
    void Btvalidation1Click();
    void BtConfiguration1Click();
    void SbtOptionsClick();
    void SbtInfosClick();
    void SbtVisutexteClick();
    void SbAideClick();
    void DatejourChange();

    void Titre1Change() { TitreChange(1); }
    void Titre2Change() { TitreChange(2); }
    void Titre3Change() { TitreChange(3); }
    void Titre4Change() { TitreChange(4); }
    void Titre5Change() { TitreChange(5); }
    void Titre6Change() { TitreChange(6); }
    void Titre7Change() { TitreChange(7); }

    void DatN1Change() { DatNChange(1); }
    void DatN2Change() { DatNChange(2); }
    void DatN3Change() { DatNChange(3); }
    void DatN4Change() { DatNChange(4); }
    void DatN5Change() { DatNChange(5); }
    void DatN6Change() { DatNChange(6); }
    void DatN7Change() { DatNChange(7); }

    void SbtsupN1Click() { SbtsupNClick(1); }
    void SbtsupN2Click() { SbtsupNClick(2); }
    void SbtsupN3Click() { SbtsupNClick(3); }
    void SbtsupN4Click() { SbtsupNClick(4); }
    void SbtsupN5Click() { SbtsupNClick(5); }
    void SbtsupN6Click() { SbtsupNClick(6); }
    void SbtsupN7Click() { SbtsupNClick(7); }
    void SbtEffacernotesClick();

    void ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void ListBox1DblClick();
    void SBtFermerlisteClick();

    void RadioGroup1Click();
    void PanColorClick();
    void PanFontClick();
    void MailtoClick();

    void RadioGroup2Click();
    void Imprime1() { ImprimeNote(1); }
    void Imprime2() { ImprimeNote(2); }
    void Imprime3() { ImprimeNote(3); }
    void Imprime4() { ImprimeNote(4); }
    void Imprime5() { ImprimeNote(5); }
    void Imprime6() { ImprimeNote(6); }
    void Imprime7() { ImprimeNote(7); }
    void Imprimetout();

protected:
    void closeEvent(QCloseEvent* event) override;     // FormClose
    void keyReleaseEvent(QKeyEvent* event) override;  // FormKeyUp

private:
    // The window-side operations of the two due-date flows.
    std::string DateDuJour() override;
    void AfficherMessage(const std::string& text) override;
    void JouerSon(const std::string& name) override;
    void TraiterEvenements() override;
    void Attendre(int milliseconds) override;
    void Surligner(int note, bool on) override;
    void ViderListe() override;
    void EcrireLigneListe(int note, const std::string& text) override;
    void PanneauAuPremierPlan() override;
    void MontrerPanneau() override;
    void CacherPanneau() override;
    void MontrerSplash() override;
    void CacherSplash() override;
    void SauveConfig() override;
    // Writes both files; returns the notes file's lines.
    std::vector<std::string> SaveFiles();
    // Says once in the run that a save wrote characters the files cannot hold as "?".
    void TellReplacedCharacters();
    // Something the files hold was edited.
    void Edited();
    // Runs a close that waited for the program's boxes, once back in the main loop.
    void CloseIfFree();

    void BuildToolbar();
    void BuildFields();
    void BuildDueListPanel();
    void BuildPages();

    void TitreChange(int note);
    void DatNChange(int note);
    void SbtsupNClick(int note);
    void ImprimeNote(int note) { Imprime(note - 1); }
    // Prints one entry of the print choice.
    void Imprime(int entry);

    // Runs what the user asked for; a failure ends it and is shown by the error display.
    // Returns whether it completed.
    bool RunHandler(const std::function<void()>& handler);
    // The book with the notes' lines taken from their areas, for reading it whole.
    const TNoteBook& BookWithLines();
    // Shows the book's fields in their controls (the read fields, in the order they are read).
    void ShowBook();
    void ShowNoteTexts();
    // A due date shown anew re-marks its page when `recheck` is set.
    void ShowDueDates(bool recheck);
    void ShowDerivedFields();
    // The title field and, when it changes, the tab caption that follows it.
    void ShowTitle(int note);
    void ShowTabCaption(int note);
    void ShowPrintCaptions();
    void ShowHighlight(int note);
    // The highlight a changed due date gives; kept while the text is not a date.
    void RecheckHighlight(int note);
    void ChargerOptionsNotes();
    void ApplyNotesFont();
    void ShowHelp(const QString& fileName);

    TNotePage& Page(int note) const { return *pages_.at(static_cast<std::size_t>(note - 1)); }

    TServices& services_;
    // Today, the date form and the error display of every date field of the window.
    const TEzDateEnvironment dateEdits_;
    TNoteBook book_;
    TSplash* splash_ = nullptr;
    // What the start could not read, or read only in part: kept aside by the first save.
    TFichiersLus lus_;
    bool showing_ = false;
    // Characters written "?" by the last save, and whether the user was told in this run.
    std::size_t replacedInLastSave_ = 0;
    bool toldReplaced_ = false;
    bool closeWaiting_ = false;
    std::unique_ptr<TDraftKeeper> draft_;
    // The dialogs start from their own last confirmed choice, never from the swatch or sample.
    QColor colorDialogColor_;
    platform::TFontChoice fontDialogFont_;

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

}  // namespace veltrac::ui
