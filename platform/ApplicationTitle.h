#pragma once

#include <QString>

namespace veltrac {

// The application title: the executable's file name without its extension, its first letter
// unchanged and the rest in lower case ("Veltrac").
QString ApplicationTitleOf(const QString& executablePath);
QString ApplicationTitle();

}  // namespace veltrac
