#pragma once

// The module that speaks GNOME's gtk_shell1 on Qt's Wayland connection (GtkShell.h). The
// program loads it from beside its executable only once it runs on Wayland and needs the
// desktop's shell, so that a start loads no Wayland client library of its own.

namespace veltrac {
class IDesktopShell;
}  // namespace veltrac

namespace veltrac {

// The module's file name without its ".so", as QLibrary takes it.
inline constexpr const char* kGtkShellModuleName = "Veltrac-gtkshell";

// Its entry point, by C name: a new shell the caller owns, or null when Qt is not on Wayland
// or the compositor offers no gtk_shell1 the program can speak.
inline constexpr const char* kCreateGtkShell = "VeltracCreateGtkShell";
using TCreateGtkShell = IDesktopShell* (*)();

}  // namespace veltrac
