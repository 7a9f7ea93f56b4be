#pragma once

#include "print/model/PrintService.h"

#include <QLibrary>
#include <QString>
#include <memory>

class QWidget;

namespace veltrac {
class ISoundPlayer;
}

namespace veltrac {

// Loads the module of the sound player and the print service (ondemand/OnDemandModule.h)
// from a folder at the first request for either, and creates each object once, at its first
// request.
class TOnDemandLoader {
public:
    explicit TOnDemandLoader(const QString& folder);
    ~TOnDemandLoader();

    // The sound player, or nullptr when the module cannot be loaded.
    ISoundPlayer* SoundPlayer();
    // The print service, its dialog over `dialogOwner` (the window given at the first request
    // stays the dialog's for the run) and centred on it as the program's boxes are; raises
    // EPrintError when the module cannot be loaded.
    IPrintService& PrintService(QWidget* dialogOwner);

private:
    QFunctionPointer Resolve(const char* name);

    QLibrary library_;
    std::unique_ptr<ISoundPlayer> sound_;
    std::unique_ptr<IPrintService> print_;
};

// The print service the window uses: the module's, loaded at the first print.
class TOnDemandPrintService final : public IPrintService {
public:
    explicit TOnDemandPrintService(TOnDemandLoader& loader) : loader_(loader) {}
    // The window the print dialog belongs to.
    void SetDialogOwner(QWidget* owner) { dialogOwner_ = owner; }
    std::optional<int> ChoosePrinter() override {
        return loader_.PrintService(dialogOwner_).ChoosePrinter();
    }
    void PrintJob(const std::vector<std::string>& lines) override {
        loader_.PrintService(dialogOwner_).PrintJob(lines);
    }

private:
    TOnDemandLoader& loader_;
    QWidget* dialogOwner_ = nullptr;
};

}  // namespace veltrac
