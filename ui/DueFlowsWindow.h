#pragma once

#include "core/Echeances.h"

#include <functional>
#include <string>

namespace veltrac {

class ISplash;
class TDueListPanel;
class TNoteBookController;
struct TServices;

// The main window's side of the two due-date flows: today from the clock, the message box,
// the alarm, the pause, the splash window, the due-notes panel, the pages' highlights (told
// through the book's controller) and the validation's save.
class TDueFlowsWindow final : public IDueFlowsWindow {
public:
    TDueFlowsWindow(TServices& services, TNoteBookController& notes, TDueListPanel& panel,
                    std::function<void()> save);

    // The splash window the start-up check shows and hides (made after the main window).
    void SetSplash(ISplash* splash) { splash_ = splash; }
    ISplash* Splash() const { return splash_; }

    std::string TodayText() override;
    void ShowMessage(const std::string& text) override;
    void PlaySound(const std::string& name) override;
    void ProcessEvents() override;
    void Wait(int milliseconds) override;
    void Highlight(int note, bool on) override;
    void ClearDueList() override;
    void WriteDueListRow(int note, const std::string& text) override;
    void RaiseDuePanel() override;
    void ShowDuePanel() override;
    void HideDuePanel() override;
    void ShowSplash() override;
    void HideSplash() override;
    void SauveConfig() override;

private:
    TServices& services_;
    TNoteBookController& notes_;
    TDueListPanel& panel_;
    const std::function<void()> save_;
    ISplash* splash_ = nullptr;
};

}  // namespace veltrac
