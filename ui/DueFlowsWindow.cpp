/*
 * Carries out what the due-date flows ask of the window by passing each request to a service, the
 * notes' controller, the due panel, the splash window or the save callback. It holds references
 * and a plain splash pointer, owning none of them, so they have to outlive its use.
 */
#include "ui/DueFlowsWindow.h"

#include "core/DateText.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Sound.h"
#include "ui/DueList.h"
#include "ui/DueListPanel.h"
#include "ui/NoteBookController.h"
#include "ui/Services.h"
#include "ui/Unit2.h"

namespace veltrac {

TDueFlowsWindow::TDueFlowsWindow(TServices& services, TNoteBookController& notes,
                                 TDueListPanel& panel, std::function<void()> save)
    : services_(services), notes_(notes), panel_(panel), save_(std::move(save)) {}

std::string TDueFlowsWindow::TodayText() {
    return services_.dates.TodayText();
}

void TDueFlowsWindow::ShowMessage(const std::string& text) {
    services_.dialogs.ShowMessage(text);
}

void TDueFlowsWindow::PlaySound(const std::string& name) {
    services_.sound.PlayAsync(name);
}

void TDueFlowsWindow::ProcessEvents() {
    services_.pump.ProcessEvents();
}

void TDueFlowsWindow::Wait(int milliseconds) {
    services_.pump.Wait(milliseconds);
}

void TDueFlowsWindow::Highlight(int note, bool on) {
    notes_.SetHighlight(note, on);
}

void TDueFlowsWindow::ClearDueList() {
    panel_.ListBox1->clear();
}

void TDueFlowsWindow::WriteDueListRow(int note, const std::string& text) {
    TDueList* list = panel_.ListBox1;
    // Notes count from 1 and rows from 0, and blank rows fill the gap. Writing note 3 to an empty
    // list adds three rows and fills the one at index 2; notes 1 and 2 can follow later. A note
    // below 1 has no row.
    while (list->count() < note) {
        list->addItem(QString());
    }
    list->item(note - 1)->setText(QString::fromStdString(text));
}

void TDueFlowsWindow::RaiseDuePanel() {
    panel_.raise();
}

void TDueFlowsWindow::ShowDuePanel() {
    panel_.show();
}

void TDueFlowsWindow::HideDuePanel() {
    panel_.hide();
}

void TDueFlowsWindow::ShowSplash() {
    // Until SetSplash has been called there is no splash window, and the request does nothing.
    if (splash_) {
        splash_->ShowNow();
    }
}

void TDueFlowsWindow::HideSplash() {
    if (splash_) {
        splash_->HideSplash();
    }
}

void TDueFlowsWindow::SauveConfig() {
    save_();
}

}  // namespace veltrac
