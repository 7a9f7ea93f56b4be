#pragma once

#include <memory>
#include <string>

class QSoundEffect;

namespace veltrac::platform {

class ISound {
public:
    virtual ~ISound() = default;
    // Starts playing a wave file named without a directory and returns at once.
    virtual void PlayAsync(const std::string& name) = 0;
};

// Looks for the file in the current folder, then beside the executable, and plays it through
// the desktop's sound server; when there is no such file, or it cannot be played, the
// desktop's fallback beep sounds instead.
class TQtSound final : public ISound {
public:
    TQtSound();
    ~TQtSound() override;
    void PlayAsync(const std::string& name) override;

    // Where a bare name is found; empty when nowhere.
    static std::string Locate(const std::string& name);

private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace veltrac::platform
