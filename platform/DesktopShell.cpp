#include "platform/DesktopShell.h"

#include "platform/gtkshell/GtkShellModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>

namespace veltrac {

IDesktopShell* DesktopShell() {
    // Asked once: the compositor's offer does not change while Qt keeps its connection. The
    // shell is never deleted: its objects live on that connection, which Qt closes before
    // static objects go, and the module stays loaded to the end.
    static IDesktopShell* const shell = []() -> IDesktopShell* {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            return nullptr;
        }
        QLibrary module(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QString::fromLatin1(kGtkShellModuleName)));
        const auto create = reinterpret_cast<TCreateGtkShell>(module.resolve(kCreateGtkShell));
        return create ? create() : nullptr;
    }();
    return shell;
}

}  // namespace veltrac
