#pragma once

#include "core/Echeances.h"

#include <functional>
#include <string>

namespace veltrac::ui {

class ISplash;
class TDueListPanel;
class TNoteBookController;
struct TServices;

// The main window's side of the two due-date flows: today from the clock, the message box,
// the alarm, the pause, the splash window, the due-notes panel, the pages' highlights (told
// through the book's controller) and the validation's save.
class TDueFlowsWindow final : public IFenetreEcheances {
public:
    TDueFlowsWindow(TServices& services, TNoteBookController& notes, TDueListPanel& panel,
                    std::function<void()> save);

    // The splash window the start-up check shows and hides (made after the main window).
    void SetSplash(ISplash* splash) { splash_ = splash; }
    ISplash* Splash() const { return splash_; }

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

private:
    TServices& services_;
    TNoteBookController& notes_;
    TDueListPanel& panel_;
    const std::function<void()> save_;
    ISplash* splash_ = nullptr;
};

}  // namespace veltrac::ui
