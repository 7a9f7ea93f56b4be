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

namespace veltrac::ui {

TDueFlowsWindow::TDueFlowsWindow(TServices& services, TNoteBookController& notes,
                                 TDueListPanel& panel, std::function<void()> save)
    : services_(services), notes_(notes), panel_(panel), save_(std::move(save)) {}

std::string TDueFlowsWindow::DateDuJour() {
    return services_.dates.TodayText();
}

void TDueFlowsWindow::AfficherMessage(const std::string& text) {
    services_.dialogs.ShowMessage(text);
}

void TDueFlowsWindow::JouerSon(const std::string& name) {
    services_.sound.PlayAsync(name);
}

void TDueFlowsWindow::TraiterEvenements() {
    services_.pump.ProcessEvents();
}

void TDueFlowsWindow::Attendre(int milliseconds) {
    services_.pump.Wait(milliseconds);
}

void TDueFlowsWindow::Surligner(int note, bool on) {
    notes_.SetHighlight(note, on);
}

void TDueFlowsWindow::ViderListe() {
    panel_.ListBox1->clear();
}

void TDueFlowsWindow::EcrireLigneListe(int note, const std::string& text) {
    TDueList* list = panel_.ListBox1;
    while (list->count() < note) {
        list->addItem(QString());
    }
    list->item(note - 1)->setText(QString::fromStdString(text));
}

void TDueFlowsWindow::PanneauAuPremierPlan() {
    panel_.raise();
}

void TDueFlowsWindow::MontrerPanneau() {
    panel_.show();
}

void TDueFlowsWindow::CacherPanneau() {
    panel_.hide();
}

void TDueFlowsWindow::MontrerSplash() {
    if (splash_) {
        splash_->ShowNow();
    }
}

void TDueFlowsWindow::CacherSplash() {
    if (splash_) {
        splash_->HideSplash();
    }
}

void TDueFlowsWindow::SauveConfig() {
    save_();
}

}  // namespace veltrac::ui
