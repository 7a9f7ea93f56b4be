#pragma once

#include <QString>
#include <filesystem>

namespace veltrac {
class TDateText;
class IPrintService;
}  // namespace veltrac

namespace veltrac::platform {
class IDialogs;
class IEventPump;
class IShell;
class ISound;
class IStandardDialogs;
class ITrayIcon;
class IWindowActivation;
}  // namespace veltrac::platform

namespace veltrac::ui {

// Everything the main window asks of the desktop. The program passes the real services;
// widget tests pass fakes.
struct TServices {
    const TDateText& dates;  // today's date and the short date form
    platform::IDialogs& dialogs;
    platform::ISound& sound;
    platform::IShell& shell;
    platform::ITrayIcon& tray;
    platform::IWindowActivation& activation;
    platform::IEventPump& pump;
    platform::IStandardDialogs& standardDialogs;
    IPrintService& printer;
    std::filesystem::path dataFolder;  // where "Veltrac.ini" and "Notes.not" live
    QString helpFolder;                // where the help file is looked for
    // Where the draft of unsaved typing goes (core/Recovery.h); empty: no draft.
    std::filesystem::path draftRoot = {};
};

}  // namespace veltrac::ui
