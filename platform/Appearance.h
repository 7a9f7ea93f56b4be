#pragma once

#include "core/Color.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace veltrac::platform {

// The program's colours as the desktop shows them: ordinary colours are 0x00BBGGRR, and the
// named system colours take the desktop palette's matching role.
QColor ToQColor(TColor color);
// An ordinary colour from a desktop colour (never a system colour).
TColor FromQColor(const QColor& color);

// Fonts are asked for by the names the program stores ("MS Sans Serif", "Courier New"...);
// the faces a Linux desktop lacks are replaced by look-alikes with similar metrics.
void InstallFontSubstitutions();

// A font of `pixels` character height (the program's window fonts are given in pixels).
QFont PixelFont(const QString& family, int pixels, bool bold = false);
// A font of `points` size (the notes' font is stored in points).
QFont PointFont(const QString& family, int points, bool bold = false);

}  // namespace veltrac::platform
