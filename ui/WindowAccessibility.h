#pragma once

namespace veltrac::ui {

// Screen readers announce the program's own top-level windows (main window, splash, help)
// as windows: a plain widget window would otherwise be read as a mere filler.
void InstallWindowAccessibility();

}  // namespace veltrac::ui
