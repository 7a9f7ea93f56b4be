#include "platform/Sound.h"

#include "platform/ApplicationTitle.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace veltrac::platform {

TQtSound::TQtSound() = default;
TQtSound::~TQtSound() = default;

std::string TQtSound::Locate(const std::string& name) {
    const QString file = QString::fromStdString(name);
    if (QFileInfo(file).fileName() != file) {
        return {};  // bare names only: nothing outside the two folders is played
    }
    if (const QFileInfo here(QDir::current().absoluteFilePath(file)); here.isFile()) {
        return here.absoluteFilePath().toStdString();
    }
    if (const QFileInfo beside(QDir(ExecutableFolder()).absoluteFilePath(file)); beside.isFile()) {
        return beside.absoluteFilePath().toStdString();
    }
    return {};
}

void TQtSound::PlayAsync(const std::string& name) {
    const std::string path = Locate(name);
    if (path.empty()) {
        QApplication::beep();
        return;
    }
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [this] {
            if (effect_->status() == QSoundEffect::Error) {
                QApplication::beep();
            }
        });
    }
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    effect_->play();
}

}  // namespace veltrac::platform
