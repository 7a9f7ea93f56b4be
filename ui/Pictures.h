#pragma once

#include <QIcon>
#include <QString>

namespace veltrac {

// A picture compiled into the program, drawn at build time at each size the program shows it
// (raw pixels, ":/veltrac/NAME-WxH.argb"), scaled from the nearest larger of them at any other
// size. No SVG renderer, image reader, image plugin or icon plugin is looked for, loaded or
// asked, at start or later.
QIcon Picture(const QString& name);

}  // namespace veltrac
