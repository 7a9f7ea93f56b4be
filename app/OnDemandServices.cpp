#include "app/OnDemandServices.h"

#include "ondemand/OnDemandModule.h"
#include "platform/DialogPlacement.h"
#include "platform/Sound.h"
#include "print/model/PrintErrors.h"

#include <QDir>

namespace veltrac {

TOnDemandLoader::TOnDemandLoader(const QString& folder)
    : library_(QDir(folder).absoluteFilePath(QString::fromLatin1(kModuleName))) {}

// The objects go before the module that holds their code.
TOnDemandLoader::~TOnDemandLoader() {
    print_.reset();
    sound_.reset();
}

QFunctionPointer TOnDemandLoader::Resolve(const char* name) {
    if (!library_.isLoaded() && !library_.load()) {
        return nullptr;
    }
    return library_.resolve(name);
}

ISoundPlayer* TOnDemandLoader::SoundPlayer() {
    if (!sound_) {
        if (const auto create = reinterpret_cast<TCreateSoundPlayer>(Resolve(kCreateSoundPlayer))) {
            sound_.reset(create());
        }
    }
    return sound_.get();
}

IPrintService& TOnDemandLoader::PrintService(QWidget* dialogOwner) {
    if (!print_) {
        const auto create = reinterpret_cast<TCreatePrintService>(Resolve(kCreatePrintService));
        if (!create) {
            // Only a damaged installation gets here: say which file is wrong.
            throw EPrintError(library_.errorString().toStdString());
        }
        // The module's dialogs are placed as the program's own boxes are, by the program's one
        // tie to the desktop: the module has none of its own.
        print_.reset(create(dialogOwner, &CentreOnOwner));
    }
    return *print_;
}

}  // namespace veltrac
