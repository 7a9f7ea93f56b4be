#pragma once

#include "print/model/PrintService.h"

#include <QLibrary>
#include <QString>
#include <memory>

namespace veltrac::platform {
class ISoundPlayer;
}

namespace veltrac::ui {

// The module of the sound player and the print service (ondemand/), loaded from a folder at
// the first request for either. Each object is created once, at its first request.
class TOnDemandModule {
public:
    explicit TOnDemandModule(const QString& folder);
    ~TOnDemandModule();

    // The sound player, or nullptr when the module cannot be loaded.
    platform::ISoundPlayer* SoundPlayer();
    // The print service; raises EPrintError when the module cannot be loaded.
    IPrintService& PrintService();

private:
    QFunctionPointer Resolve(const char* name);

    QLibrary library_;
    std::unique_ptr<platform::ISoundPlayer> sound_;
    std::unique_ptr<IPrintService> print_;
};

// The print service the window uses: the module's, loaded at the first print.
class TOnDemandPrintService final : public IPrintService {
public:
    explicit TOnDemandPrintService(TOnDemandModule& module) : module_(module) {}
    std::optional<int> ChoosePrinter(QWidget* parent) override {
        return module_.PrintService().ChoosePrinter(parent);
    }
    void PrintJob(const std::vector<std::string>& lines) override {
        module_.PrintService().PrintJob(lines);
    }

private:
    TOnDemandModule& module_;
};

}  // namespace veltrac::ui
