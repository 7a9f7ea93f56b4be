#pragma once

#include "core/NoteBook.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrac {

inline constexpr const char* kMessageNoteEcheance = "Vous avez au moins 1 note à écheance";
// CR, then 17 blanks before the second line.
inline constexpr const char* kMessageDateAnterieure =
    "la date sélectionnée est antérieure à la date du jour\r"
    "                 Veuillez choisir une autre date";
inline constexpr const char* kSonRappel = "rappel.wav";
inline constexpr int kDureeSplashMs = 3500;

struct TEcheances {
    std::array<bool, kNoteCount> due{};  // note k at index k - 1
    bool anyDue = false;
};

// Days left of every note from Datejour, stored into each note's JoursRestants at once, in
// note order; a note is due when its days left are at most `lead`. A text that does not
// convert raises its EConvertError: the notes before it keep their new days left, the rest
// their old ones.
TEcheances CalculerEcheances(TNoteBook& book, std::int32_t lead);

// The notes (numbered 1 to 7) that the start-up check would find due if it ran on `today`
// (date text), leaving the book as it is: for a warning while the window is hidden. None
// while no reminder choice is made, as the check then warns of nothing. A text that does not
// convert raises its EConvertError, as in the check.
std::vector<int> DueNotesOn(const TNoteBook& book, const std::string& today);

// What the two flows ask of the main window.
class IDueFlowsWindow {
public:
    virtual ~IDueFlowsWindow() = default;
    virtual std::string TodayText() = 0;  // today from the system clock, as date text
    virtual void ShowMessage(const std::string& text) = 0;  // modal, returns once closed
    virtual void PlaySound(const std::string& name) = 0;    // returns at once
    virtual void ProcessEvents() = 0;                       // let pending windows draw
    virtual void Wait(int milliseconds) = 0;                // without handling events
    virtual void Highlight(int note, bool on) = 0;
    virtual void ClearDueList() = 0;
    virtual void WriteDueListRow(int note, const std::string& text) = 0;
    virtual void RaiseDuePanel() = 0;
    virtual void ShowDuePanel() = 0;
    virtual void HideDuePanel() = 0;
    virtual void ShowSplash() = 0;
    virtual void HideSplash() = 0;
    virtual void SauveConfig() = 0;
};

// The start-up flow, run each time the main window comes up.
void StartupFlow(TNoteBook& book, IDueFlowsWindow& window);
// The validation flow of the toolbar's validation button.
void ValidationFlow(TNoteBook& book, IDueFlowsWindow& window);

// Highlight of note k's page after its due-date text changed: whether the new date's days
// left from Datejour are at most the current lead; nullopt (leave the highlight alone)
// while the text, Datejour or the lead does not convert.
std::optional<bool> HighlightAfterDueDateChange(const TNoteBook& book, const std::string& newText);

}  // namespace veltrac
