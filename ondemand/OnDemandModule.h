#pragma once

// The module of what a start does not need: the alarm's sound player and the print service,
// with the Qt libraries behind them (Qt Multimedia with the sound server's client, Qt Print
// Support). The program loads it from beside its executable at the first alarm or the first
// print, so that neither those libraries nor their set-up cost anything at start.

class QWidget;

namespace veltrac {
class IPrintService;
class ISoundPlayer;
}  // namespace veltrac

namespace veltrac {

// The module's file name without its ".so", as QLibrary takes it.
inline constexpr const char* kModuleName = "Veltrac-ondemand";

// What the program does to each dialog the module opens, just before the dialog is shown (its
// owner is its parent): the program's own placement, which the module could not do itself
// without a second copy of the program's ties to the desktop.
using TDialogShowing = void (*)(QWidget& dialog);

// The module's two entry points, by C name; each returns a new object the caller owns. The
// print service's dialog belongs to the window given, and goes through `dialogShowing` (when
// not null) each time it is shown, as does any dialog it opens in turn.
inline constexpr const char* kCreateSoundPlayer = "VeltracCreateSoundPlayer";
inline constexpr const char* kCreatePrintService = "VeltracCreatePrintService";
using TCreateSoundPlayer = ISoundPlayer* (*)();
using TCreatePrintService = IPrintService* (*)(QWidget* dialogOwner, TDialogShowing dialogShowing);

}  // namespace veltrac
