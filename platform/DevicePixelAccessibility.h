#pragma once

namespace veltrac {

// Whether screen readers need the places of controls told in the window system's pixels: on the
// X server or a Wayland compositor, when the toolkit's own scale factor on a screen is not 1.
// Qt's accessibility bridge passes on the places its interfaces give, in the toolkit's scaled
// units, where screen readers and the window system count their own (at scale 2, a window at
// 452,140 was told at 226,70 on the X server; a 702x628 window was told 351x314 on Wayland). A
// Wayland output's buffer scale alone changes nothing: the compositor's pixels are then the
// toolkit's.
bool AccessibilityNeedsDevicePixels();

// From now on every accessible interface Qt or the program makes is handed out wrapped, so that
// its places (its rectangle, its characters', the point asked for a child or an offset) are in
// the window system's pixels, mapped through the toolkit's scale factor on the screen of its
// window; everything else is passed on as it is. Installed last, after every other factory, so that
// it wraps what they make.
void InstallDevicePixelAccessibility();

}  // namespace veltrac
