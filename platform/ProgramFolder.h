#pragma once

#include <QString>

namespace veltrac {

// The folder of the running executable, where the data files live.
QString ExecutableFolder();

// A file in the folder, its name matched without regard to case; empty when none.
QString FindInFolder(const QString& folder, const QString& name);

}  // namespace veltrac
