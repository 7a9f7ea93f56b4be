#pragma once

#include <QWidget>
#include <memory>

namespace veltrac {

// What the start-up check asks of the splash window.
class ISplash {
public:
    virtual ~ISplash() = default;
    // Shows the window and makes sure its content is on screen before returning, since the
    // caller then blocks the thread.
    virtual void ShowNow() = 0;
    virtual void HideSplash() = 0;
    // Called once a start-up check is over, before the main window comes up.
    virtual void CheckOver() {}
};

// The splash window that says no note is due. It has nothing the user can act on and is
// visible from its creation; the start-up check hides it or shows it for a while.
class TSplash : public QWidget, public ISplash {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);

    static constexpr const char* kTexte = "Vous n'avez aucune note à échéance";

    void ShowNow() override;
    void HideSplash() override { hide(); }
};

// The program's splash window, made when first shown: when a note is due, the start-up check
// hides it at once, so it is then never made. When the first check neither shows nor hides it
// (it stops before), it is made then, visible as made, before the main window comes up.
class TLazySplash final : public ISplash {
public:
    void ShowNow() override;
    void HideSplash() override;
    void CheckOver() override;

private:
    TSplash& Window();

    std::unique_ptr<TSplash> splash_;
    bool touched_ = false;
};

}  // namespace veltrac
