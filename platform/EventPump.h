#pragma once

namespace veltrac::platform {

// The start-up check's two waits: letting pending window events run (so that windows are
// drawn), and a pause that handles no event at all.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void ProcessEvents() = 0;
    virtual void Wait(int milliseconds) = 0;
};

class TTerminationWatcher;

class TQtEventPump final : public IEventPump {
public:
    // With a watcher, a stop request cuts the pause short and is handled at once.
    explicit TQtEventPump(TTerminationWatcher* termination = nullptr) : termination_(termination) {}
    void ProcessEvents() override;
    void Wait(int milliseconds) override;

private:
    TTerminationWatcher* termination_;
};

}  // namespace veltrac::platform
