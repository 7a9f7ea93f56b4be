#include "ui/Pictures.h"

#include <QDir>
#include <QRegularExpression>

namespace veltrac::ui {

QIcon Picture(const QString& name) {
    // Each file is read only when its size is first shown.
    QIcon icon;
    static const QRegularExpression sizeInName(QStringLiteral("-(\\d+)x(\\d+)\\.png$"));
    const QDir pictures(QStringLiteral(":/veltrac"));
    for (const QString& file : pictures.entryList({name + QStringLiteral("-*.png")})) {
        const QRegularExpressionMatch size = sizeInName.match(file);
        if (size.hasMatch()) {
            icon.addFile(pictures.filePath(file),
                         QSize(size.captured(1).toInt(), size.captured(2).toInt()));
        }
    }
    return icon;
}

}  // namespace veltrac::ui
