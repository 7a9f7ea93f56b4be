#pragma once

namespace veltrac {

// Whether screen readers need the places of controls told in device pixels: on the X server,
// when a screen has a scale factor other than 1. Qt's accessibility bridge passes on the places
// its interfaces give, in the toolkit's scaled units, where screen readers and the X server
// count the screen's pixels (at scale 2, a window at 452,140 was told at 226,70).
bool AccessibilityNeedsDevicePixels();

// From now on every accessible interface Qt or the program makes is handed out wrapped, so that
// its places (its rectangle, its characters', the point asked for a child or an offset) are in
// device pixels, mapped through the screen of its window; everything else is passed on as it
// is. Installed last, after every other factory, so that it wraps what they make.
void InstallDevicePixelAccessibility();

}  // namespace veltrac
