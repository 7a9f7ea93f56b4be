#include "app/Application.h"

#include "app/DraftKeeper.h"
#include "app/HiddenDueWarning.h"
#include "app/OnDemandServices.h"
#include "app/StopSave.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/FileSession.h"
#include "core/FolderLock.h"
#include "core/Log.h"
#include "core/Recovery.h"
#include "core/UnwritableFolder.h"
#include "platform/Appearance.h"
#include "platform/ApplicationTitle.h"
#include "platform/BlockedClose.h"
#include "platform/DayChange.h"
#include "platform/DesktopNotifier.h"
#include "platform/DisplayLoss.h"
#include "platform/EventPump.h"
#include "platform/PaintThreads.h"
#include "platform/ProgramFolder.h"
#include "platform/QtDialogs.h"
#include "platform/QtTranslator.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "platform/Sound.h"
#include "platform/StandardDialogs.h"
#include "platform/SystemClock.h"
#include "platform/SystemLocale.h"
#include "platform/Termination.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowActivation.h"
#include "ui/NotesSaver.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowAccessibility.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace veltrac {

namespace {

constexpr const char* kDejaLanceSansReponse =
    "Veltrac est déjà lancé sur ce dossier, mais ne répond pas";
constexpr const char* kVerrouImpossible =
    "Veltrac ne peut pas démarrer : aucun dossier privé ne lui permet de s'assurer qu'il est "
    "seul à utiliser vos notes";

}  // namespace

int RunApplication(int argc, char** argv) {
    // Read first: Qt takes it for its first window, and a second start passes it on.
    const QString launchToken = LaunchActivationToken();
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setDesktopFileName(QStringLiteral("veltrac"));
    // Closing the main window ends the program; hiding it to the tray does not.
    QApplication::setQuitOnLastWindowClosed(false);
    KeepPaintingToOneHelperThread();

    // The program speaks French: so do the desktop's standard dialogs.
    TQtTranslator translator(TQtTranslator::EarlyFile(), &TQtTranslator::LoadQtFrench);
    QApplication::installTranslator(&translator);
    // One program per data folder: a second start brings the first one up and ends, before
    // it reads or writes anything; one started while the first is closing waits for it to
    // end. Without the lock the program does not run: a copy unguarded would overwrite the
    // other's notes.
    const QString folder = ExecutableFolder();
    TSingleInstance instance(folder, TSingleInstance::DefaultLockFolder());
    instance.SetActivationToken(launchToken);
    switch (instance.Acquire()) {
        case TSingleInstance::TStart::Alone:
            break;
        case TSingleInstance::TStart::BroughtUp:
            return 0;
        case TSingleInstance::TStart::NotAnswering:
            TQtDialogs().ShowError(kDejaLanceSansReponse);
            return 1;
        case TSingleInstance::TStart::Failed:
            Log(instance.Failure().toStdString());
            TQtDialogs().ShowError(kVerrouImpossible);
            return 1;
    }
    // The lock above is this machine's and this session's: another machine on a shared folder,
    // or a session with its own runtime folder, sees only one in the folder itself.
    TFolderLock folderLock(folder.toStdString());
    switch (folderLock.Take()) {
        case TFolderLock::TResult::Held:
            break;
        case TFolderLock::TResult::HeldElsewhere:
            TQtDialogs().ShowError(FormatMessage(kOpenedElsewhere, folder.toStdString()));
            return 1;
        case TFolderLock::TResult::NotPossible:
            // A folder that takes no lock takes no save either; a server without locks is
            // guarded by the check of each file before it is replaced.
            Log("no lock could be taken in the data folder");
            break;
    }
    TFileSession files(folder.toStdString(), RecoveryRoot());
    files.RemoveLeftovers();
    // Typing a killed run had not saved: its draft becomes a recovery copy, told below.
    if (files.RecoveryRoot().empty()) {
        Log(kPasDeDossierDeSecours);
    }
    if (const std::string draftFailure = files.AdoptDraft(); !draftFailure.empty()) {
        Log("the draft of the last run was left as it is, and this run keeps none: " +
            draftFailure);
    }
    // Watching from now on: a stop request also cuts short the start-up check's pause.
    TTerminationWatcher termination;

    InstallFontSubstitutions();
    InstallWindowAccessibility();

    TSystemClock clock;
    const TDateText dates(SystemLocaleDates(), clock);
    TQtDialogs dialogs;
    // The sound player and the print service load at the first alarm or print.
    TOnDemandLoader onDemand(folder);
    TQtSound sound([&onDemand] { return onDemand.SoundPlayer(); });
    TQtShell shell;
    TQtTrayIcon tray;
    TDesktopActivation activation;
    TQtEventPump pump(&termination);
    TQtStandardDialogs standardDialogs;
    TOnDemandPrintService printer(onDemand);
    TQtDelays delays;
    TServices services{.dates = dates,
                       .dialogs = dialogs,
                       .sound = sound,
                       .shell = shell,
                       .tray = tray,
                       .activation = activation,
                       .pump = pump,
                       .standardDialogs = standardDialogs,
                       .printer = printer,
                       .delays = delays,
                       .files = files,
                       .helpFolder = folder};

    TForm1 form(services);
    dialogs.SetOwner(&form);
    printer.SetDialogOwner(&form);
    // Typing not saved yet waits in a draft, which a later start makes a recovery copy of.
    const std::unique_ptr<TDraftKeeper> draft = KeepDraftOf(form, files, delays);
    TNotesSaver& saver = form.Saver();
    // Being told to stop ends the program in whatever state it is (the start-up's own boxes
    // included), saved, or with a copy of the notes kept when the save fails.
    const auto stop = [&saver, &files] { SaveAndEnd(saver, files); };
    QObject::connect(&termination, &TTerminationWatcher::StopRequested, &form, stop);
    // The desktop session asks for the data at each of its checkpoints, not only at logout:
    // saved the same way, and the program goes on as it was. The end of the session follows
    // as its quit, or as a stop signal.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &form,
        [&saver, &files](QSessionManager&) { SaveOrKeepCopyInRecovery(saver, files); });
    // With the display gone nothing can be shown or asked any more, and Qt ends the process:
    // the program saves first, as for a stop.
    TDisplayLossGuard displayLoss(stop);
    // A close asked for while a box is open waits for the box, on X11 as on Wayland.
    TBlockedCloseWatcher blockedClose(form, [&form] { form.CloseWhenFree(); });
    form.FormCreate();
    TLazySplash splash;
    form.SetSplash(&splash);
    // Closed and saved: a later start now waits for this process to end rather than be
    // answered by a window that is gone.
    QObject::connect(&form, &TForm1::Closed, &instance, &TSingleInstance::StopListening);
    QObject::connect(&form, &TForm1::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // The session's quit closes the window, which saves; hidden in the tray, the window is
    // not closed, and the notes are saved on the way out instead.
    bool closed = false;
    QObject::connect(&form, &TForm1::Closed, &form, [&closed] { closed = true; });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&closed, &saver, &files] {
        if (!closed) {
            SaveOrKeepCopyInRecovery(saver, files);
        }
    });
    QObject::connect(&instance, &TSingleInstance::ComeUpRequested, &form, &TForm1::ComeUp);
    TellRecoveryCopies(dialogs, files);
    // Said once a run, before anything is typed that could not be saved.
    if (const auto unwritable = UnwritableFolderMessage(files.DataFolder())) {
        dialogs.ShowError(*unwritable);
    }
    form.ShowMainWindow();

    // What the window's first frame does not need comes once it is up: hidden in the tray,
    // the program still warns of notes that fall due on a later day, with the watch of the days
    // and the desktop notifications.
    std::optional<TDayChangeWatcher> days;
    std::optional<TDbusNotifier> notifier;
    std::optional<THiddenDueWarning> hiddenWarning;
    QTimer::singleShot(0, &form, [&] {
        days.emplace();
        notifier.emplace(QStringLiteral("veltrac"));
        hiddenWarning.emplace(form, services, *days, *notifier);
        QObject::connect(&form, &TForm1::Closed, &*days, &IDayChangeWatcher::Stop);
    });
    return QApplication::exec();
}

}  // namespace veltrac
