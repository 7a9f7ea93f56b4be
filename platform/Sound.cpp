/*
 * Finds a wave file by its bare name in the current folder or beside the executable and hands its
 * full path to the player, with the desktop's beep for whatever cannot be played.
 */
#include "platform/Sound.h"

#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace veltrac {

TQtSound::TQtSound(TPlayerSource player) : player_(std::move(player)) {}

std::string TQtSound::Locate(const std::string& name) {
    const QString file = QString::fromStdString(name);
    if (QFileInfo(file).fileName() != file) {
        return {};  // bare names only: nothing outside the two folders is played
    }
    // The current folder wins when both folders hold the name.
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
    // Without a file the player source is not called.
    ISoundPlayer* player = path.empty() || !player_ ? nullptr : player_();
    if (!player) {
        QApplication::beep();
        return;
    }
    player->Play(path);
}

}  // namespace veltrac
