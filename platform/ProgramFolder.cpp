/*
 * Gives the executable's folder and looks a file up in a folder, an exact name winning over one
 * that differs in case.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace veltrac {

QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

QString FindInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name)) {
        return dir.absoluteFilePath(name);
    }
    // Asked for "data.txt", this finds "DATA.TXT"; folders are not listed.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.absoluteFilePath(entry);
        }
    }
    return {};
}

}  // namespace veltrac
