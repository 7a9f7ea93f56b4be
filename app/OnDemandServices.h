#pragma once

#include "print/model/PrintService.h"

#include <QLibrary>
#include <QString>
#include <memory>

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
    // The print service; raises EPrintError when the module cannot be loaded.
    IPrintService& PrintService();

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
    std::optional<int> ChoosePrinter(QWidget* parent) override {
        return loader_.PrintService().ChoosePrinter(parent);
    }
    void PrintJob(const std::vector<std::string>& lines) override {
        loader_.PrintService().PrintJob(lines);
    }

private:
    TOnDemandLoader& loader_;
};

}  // namespace veltrac
