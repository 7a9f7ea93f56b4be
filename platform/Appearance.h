#pragma once

#include "core/Color.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace veltrac {

// The program's colours as the desktop shows them: ordinary colours are 0x00BBGGRR, and the
// named system colours take the desktop palette's matching role, but for the tool-tip colour
// (`clInfoBk`), which is fixed. Text laid on a fixed colour is black (kTextOnFixed) rather than
// the palette's window-text colour, which a dark theme makes light.
QColor ToQColor(TColor color);
inline const QColor kTextOnFixed{0, 0, 0};
// An ordinary colour from a desktop colour (never a system colour).
TColor FromQColor(const QColor& color);

// Fonts are asked for by the names the program stores ("MS Sans Serif", "Courier New"...);
// the faces a Linux desktop lacks are replaced by look-alikes with similar metrics.
void InstallFontSubstitutions();

// A font of `pixels` character height (the program's window fonts are given in pixels).
QFont PixelFont(const QString& family, int pixels, bool bold = false);
// A font of `points` size (the notes' font is stored in points).
QFont PointFont(const QString& family, int points, bool bold = false);

}  // namespace veltrac
