#pragma once

#include <QString>
#include <filesystem>

namespace veltrac {
class TDateText;
class TFileSession;
class IPrintService;
}  // namespace veltrac

namespace veltrac {
class IDelays;
class IDialogs;
class IEventPump;
class IShell;
class ISound;
class IStandardDialogs;
class ITrayIcon;
class IWindowActivation;
}  // namespace veltrac

namespace veltrac {

// Everything the main window asks of the desktop, built with each field named. The program
// passes the real services; widget tests pass fakes.
struct TServices {
    const TDateText& dates;  // today's date and the short date form
    IDialogs& dialogs;
    ISound& sound;
    IShell& shell;
    ITrayIcon& tray;
    IWindowActivation& activation;
    IEventPump& pump;
    IStandardDialogs& standardDialogs;
    IPrintService& printer;
    IDelays& delays;  // the draft's delay after the last edit
    // The data folder's files, what was read of them, and where copies and drafts go.
    TFileSession& files;
    QString helpFolder;  // where the help file is looked for
};

}  // namespace veltrac
