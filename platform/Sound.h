#pragma once

#include <functional>
#include <string>

namespace veltrac {

class ISound {
public:
    virtual ~ISound() = default;
    // Starts playing a wave file named without a directory and returns at once.
    virtual void PlayAsync(const std::string& name) = 0;
};

// Plays a wave file given by its full path and returns at once.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(const std::string& path) = 0;
};

// Looks for the file in the current folder, then beside the executable, and plays it through
// the player; when there is no such file, or no player, the desktop's fallback beep sounds
// instead. The player is asked for at the first sound only: until an alarm plays, nothing of
// the sound machinery is loaded.
class TQtSound final : public ISound {
public:
    // Gives the player, or nullptr when there is none; called at each sound.
    using TPlayerSource = std::function<ISoundPlayer*()>;
    explicit TQtSound(TPlayerSource player);
    void PlayAsync(const std::string& name) override;

    // Where a bare name is found; empty when nowhere.
    static std::string Locate(const std::string& name);

private:
    TPlayerSource player_;
};

}  // namespace veltrac
