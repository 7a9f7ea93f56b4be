#include "ui/Application.h"

#include "core/DateText.h"
#include "platform/Appearance.h"
#include "platform/ApplicationTitle.h"
#include "platform/EventPump.h"
#include "platform/QtDialogs.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/StandardDialogs.h"
#include "platform/SystemClock.h"
#include "platform/SystemLocale.h"
#include "platform/Termination.h"
#include "platform/TrayIcon.h"
#include "print/QtPrintService.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowAccessibility.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

namespace veltrac::ui {

int RunApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::ApplicationTitle());
    QApplication::setDesktopFileName(QStringLiteral("veltrac"));
    // Closing the main window ends the program; hiding it to the tray does not.
    QApplication::setQuitOnLastWindowClosed(false);

    // The program speaks French: so do the desktop's standard dialogs.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
    platform::InstallFontSubstitutions();
    InstallWindowAccessibility();

    platform::TSystemClock clock;
    const TDateText dates(platform::SystemLocaleDates(), clock);
    platform::TQtDialogs dialogs;
    platform::TQtSound sound;
    platform::TQtShell shell;
    platform::TQtTrayIcon tray;
    platform::TQtEventPump pump;
    platform::TQtStandardDialogs standardDialogs;
    TQtPrintService printer;
    TServices services{dates,
                       dialogs,
                       sound,
                       shell,
                       tray,
                       pump,
                       standardDialogs,
                       printer,
                       platform::ExecutableFolder().toStdString(),
                       platform::ExecutableFolder()};

    TForm1 form(services);
    form.FormCreate();
    TSplash splash;
    form.SetSplash(&splash);
    QObject::connect(&form, &TForm1::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // Logging out or being told to stop closes the window as the close button does, which
    // saves both files first (and, if saving fails, says so and keeps running).
    platform::TTerminationWatcher termination;
    QObject::connect(&termination, &platform::TTerminationWatcher::StopRequested, &form,
                     &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.SaveNow(); });
    form.ShowMainWindow();
    return QApplication::exec();
}

}  // namespace veltrac::ui
