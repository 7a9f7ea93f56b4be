#pragma once

namespace veltrac {

// The start-up check's two waits: letting pending window events run (so that windows are
// drawn), and a pause in which the user's input waits.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void ProcessEvents() = 0;
    virtual void Wait(int milliseconds) = 0;
};

class TTerminationWatcher;

// The pause keeps answering the display (the compositor's or window manager's ping, exposes,
// paints) so that no desktop takes the program for hung; the user's keys and clicks are held
// until it ends and then delivered, as after a pause that handles nothing.
class TQtEventPump final : public IEventPump {
public:
    // With a watcher, a stop request is handled at once and cuts the pause short.
    explicit TQtEventPump(TTerminationWatcher* termination = nullptr) : termination_(termination) {}
    void ProcessEvents() override;
    void Wait(int milliseconds) override;

private:
    TTerminationWatcher* termination_;
};

}  // namespace veltrac
