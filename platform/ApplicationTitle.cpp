#include "platform/ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veltrac {

QString ApplicationTitleOf(const QString& executablePath) {
    // Only the last extension goes: "Veltrac.bin" gives "Veltrac", "my.prog.exe" "My.prog".
    const QString name = QFileInfo(executablePath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem.isEmpty() ? stem : stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitleOf(QCoreApplication::applicationFilePath());
}

}  // namespace veltrac
