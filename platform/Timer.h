#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

namespace veltrac {

// A single-shot delay the program waits out (the draft's after the last edit). Tests run it
// out by hand rather than wait for it.
class IDelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // (Re)starts the delay: Elapsed comes once it has run out.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;

signals:
    void Elapsed();
};

// Makes the program's delays.
class IDelays {
public:
    virtual ~IDelays() = default;
    virtual std::unique_ptr<IDelay> Make(int milliseconds) = 0;
};

// Qt's single-shot timer.
class TQtDelay final : public IDelay {
    Q_OBJECT
public:
    explicit TQtDelay(int milliseconds);
    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    bool IsRunning() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class TQtDelays final : public IDelays {
public:
    std::unique_ptr<IDelay> Make(int milliseconds) override;
};

}  // namespace veltrac
