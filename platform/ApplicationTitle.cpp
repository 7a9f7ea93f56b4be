#include "platform/ApplicationTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace veltrac::platform {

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

QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

QString FindInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name)) {
        return dir.absoluteFilePath(name);
    }
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.absoluteFilePath(entry);
        }
    }
    return {};
}

}  // namespace veltrac::platform
