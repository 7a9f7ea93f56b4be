#include "platform/ModalWhileMapped.h"

#include "platform/DesktopShell.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace veltrac {
namespace {

class TModalWhileMapped final : public QObject {
public:
    TModalWhileMapped(QWindow& dialog, IDesktopShell& shell)
        : QObject(&dialog), dialog_(dialog), shell_(shell) {
        dialog.installEventFilter(this);
    }

    // With its window: the shell lets go of what it holds for it.
    ~TModalWhileMapped() override { Forget(); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Expose:
                // Delivered before the window draws for it: the mark goes out ahead of the
                // frame that maps the window.
                if (!marked_ && dialog_.isVisible() && dialog_.transientParent() != nullptr) {
                    marked_ = true;
                    shell_.SetModal(dialog_);
                }
                break;
            case QEvent::Hide:
                Forget();
                break;
            case QEvent::PlatformSurface:
                if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
                    Forget();
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    void Forget() {
        if (marked_) {
            marked_ = false;
            shell_.Release(dialog_);
        }
    }

    QWindow& dialog_;
    IDesktopShell& shell_;
    bool marked_ = false;
};

}  // namespace

void MarkModalWhileMapped(QWindow& dialog, IDesktopShell& shell) {
    if (dialog.findChild<TModalWhileMapped*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new TModalWhileMapped(dialog, shell);
    }
}

}  // namespace veltrac
