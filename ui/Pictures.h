#pragma once

#include <QIcon>
#include <QString>

namespace veltrac::ui {

// A picture compiled into the program: drawn at build time at each size the program shows it
// (":/veltrac/NAME-WxH.png"), scaled from the nearest of them at any other size. No SVG
// renderer, image plugin or icon plugin is looked for, loaded or asked, at start or later.
QIcon Picture(const QString& name);

}  // namespace veltrac::ui
