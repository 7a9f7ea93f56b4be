#pragma once

namespace veltrac {

// Screen readers announce the program's own top-level windows (main window, splash, help)
// as windows: a plain widget window would otherwise be read as a mere filler. The month
// calendar, a popup that Qt would leave off the accessibility bus, is listed among the
// application's windows while it is open. The toolbar is heard as a toolbar, and the tab strip
// offers the note tabs only; the mail address is a link. Where the screen is scaled, places are
// told in its pixels.
void InstallWindowAccessibility();

}  // namespace veltrac
