#pragma once

#include "DateFixture.h"
#include "Fakes.h"
#include "app/DraftKeeper.h"
#include "core/FileSession.h"
#include "core/LocaleDates.h"
#include "ui/LazyPage.h"
#include "ui/NotesSaver.h"
#include "ui/Services.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace veltrac::test {

// A main window on fake desktop services, its data files in a fresh folder, today fixed at
// 10 March 2003, in the French short date form unless another is given.
class Harness {
public:
    explicit Harness(TLocaleDates locale = TLocaleDates::French());
    ~Harness();

    // Writes a data file; the text is UTF-8 and lands as Windows-1252 with CR LF line ends.
    void WriteFile(const QString& name, const QStringList& lines) const;
    // A data file's text as UTF-8 lines (CR LF removed).
    QStringList ReadFile(const QString& name) const;
    QString Path(const QString& name) const;

    // Start-up as the program does it: create the window with the draft of its unsaved typing
    // (FormCreate), the splash window, show.
    TForm1& Create();
    TForm1& Start();

    // A control of the window by name. The pages make their controls when first shown: a
    // control not made yet is made, with every page's, as each page would show it if opened.
    template <class T>
    T* Find(const QString& name) const {
        if (T* control = form->findChild<T*>(name)) {
            return control;
        }
        for (TLazyPage* page : form->findChildren<TLazyPage*>()) {
            page->Make();
        }
        return form->findChild<T*>(name);
    }

    QTemporaryDir dir;
    QTemporaryDir recovery;  // where the window's draft goes
    TFileSession files{dir.path().toStdString(), recovery.path().toStdString()};
    Journal journal;
    TFixedClock clock;
    TDateText dates;
    FakeDialogs dialogs{journal};
    FakeSound sound{journal};
    FakeShell shell{journal};
    FakeTray tray{journal};
    FakeActivation activation{journal};
    FakePump pump{journal};
    FakeStandardDialogs standardDialogs{journal};
    FakePrintService printer{journal};
    FakeDelays delays;
    TServices services;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TDraftKeeper> draft;  // of the window Create made
    std::unique_ptr<TSplash> splash;
};

// The journal as Qt strings, for comparisons that print well.
QStringList ToQt(const Journal& journal);

// A settings file: reference date 09/03/2003, every note due on 01/05/2003 and untitled
// unless given, and reminder choice `rappel` (1 is 2 days).
QStringList Settings(const QMap<int, QString>& dates = {}, const QMap<int, QString>& titles = {},
                     int rappel = 1);

// What the journal records of the tray icon's installation, the due message and the alarm.
inline const QString kTray = QStringLiteral("TrayInstall:Montrer Veltrac v1.1 !");
inline const QString kDueMessage = QStringLiteral("Message:Vous avez au moins 1 note à écheance");
inline const QString kSound = QStringLiteral("Sound:rappel.wav");

// What the journal records of the question a close that could not save asks.
inline QString CloseAnywayQuestion(const Harness& h) {
    return QStringLiteral(
               "Confirm:Fermer Veltrac quand même ? Vos notes et vos réglages seront "
               "gardés dans le dossier %1, d'où vous pourrez les reprendre.")
        .arg(h.recovery.path());
}

}  // namespace veltrac::test
