#pragma once

#include <QIcon>
#include <QString>

namespace veltrac::ui {

// A picture compiled into the program (":/veltrac/NAME.svg"), drawn by the SVG renderer at
// each size asked for. No image or icon plugin is looked for, loaded or asked, at start or
// later.
QIcon Picture(const QString& name);

}  // namespace veltrac::ui
