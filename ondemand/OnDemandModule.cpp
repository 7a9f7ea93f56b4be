#include "ondemand/OnDemandModule.h"

#include "platform/Sound.h"
#include "print/QtPrintService.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

namespace veltrac {
namespace {

// Plays through the desktop's sound server; when the file cannot be played, the desktop's
// fallback beep sounds instead.
class TSoundEffectPlayer final : public ISoundPlayer {
public:
    TSoundEffectPlayer() {
        // A file may turn out unplayable only after Play has returned, so the failure is caught
        // from the status signal.
        QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
            if (effect_.status() == QSoundEffect::Error) {
                QApplication::beep();
            }
        });
    }

    void Play(const std::string& path) override {
        // Cuts off a sound still running, so that a repeated alarm starts afresh.
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        effect_.play();
    }

private:
    QSoundEffect effect_;
};

}  // namespace
}  // namespace veltrac

extern "C" __attribute__((visibility("default"))) veltrac::ISoundPlayer*
VeltracCreateSoundPlayer() {
    return new veltrac::TSoundEffectPlayer;
}

extern "C" __attribute__((visibility("default"))) veltrac::IPrintService* VeltracCreatePrintService(
    QWidget* dialogOwner, veltrac::TDialogShowing dialogShowing) {
    // A null pointer makes an empty function: the dialogs are then Qt's alone.
    auto* service = new veltrac::TQtPrintService(veltrac::TPrintPlatform::Desktop(dialogShowing));
    service->SetDialogOwner(dialogOwner);
    return service;
}
