#pragma once

#include <QWidget>

namespace veltrac::ui {

// The splash window that says no note is due. It has nothing the user can act on and is
// visible from its creation; the start-up check hides it or shows it for a while.
class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);

    static constexpr const char* kTexte = "Vous n'avez aucune note à échéance";

    // Shows the window and makes sure its content is on screen before returning, since the
    // caller then blocks the thread. It belongs to `owner` (stays above it, and on Wayland is
    // placed by the compositor as its child) when given, else stands alone.
    void ShowNow(QWidget* owner = nullptr);
};

}  // namespace veltrac::ui
