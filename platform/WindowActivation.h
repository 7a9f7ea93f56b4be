#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace veltrac {

// Bringing a window to the front with the keyboard on behalf of something the user did
// elsewhere (started the program again, clicked its notification), which the desktop vouches
// for with an activation token: without it, a desktop that prevents focus stealing leaves
// the window behind the one the user is in.
class IWindowActivation {
public:
    virtual ~IWindowActivation() = default;
    // Runs `bringUp`, which shows or raises `window` and asks for the keyboard, so that its
    // request carries `token` (none when empty).
    virtual void BringUp(QWidget& window, const QString& token,
                         const std::function<void()>& bringUp) = 0;
};

// The desktop's own ways: xdg-activation on Wayland, startup notification on X11; elsewhere
// the window is brought up without a token.
class TDesktopActivation final : public IWindowActivation {
public:
    void BringUp(QWidget& window, const QString& token,
                 const std::function<void()>& bringUp) override;
};

// The activation token the launcher gave this process ($XDG_ACTIVATION_TOKEN, else
// $DESKTOP_STARTUP_ID), empty when none. To be read before the application object exists:
// Qt takes the token for the first window it shows.
QString LaunchActivationToken();

// The message that tells an X11 desktop that the launch `startupId` stands for is over
// ("remove: ID=..."), its value quoted as the startup notification protocol requires.
QByteArray StartupCompleteMessage(const QString& startupId);

}  // namespace veltrac
