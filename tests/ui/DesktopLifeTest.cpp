// Living on the desktop: the quiet first start in an empty folder, the warning while the
// window is hidden in the notification area, and the computation of the next midnight.
#include "Harness.h"

#include "app/HiddenDueWarning.h"
#include "platform/DayChange.h"
#include "platform/DesktopNotifier.h"
#include "ui/Unit2.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cstdlib>
#include <ctime>

using namespace veltrac;
using namespace veltrac::test;

namespace {

class FakeDays final : public IDayChangeWatcher {
public:
    explicit FakeDays(Journal& journal) : journal_(journal) {}
    void Start() override {
        started = true;
        journal_.push_back("DaysStart");
    }
    void Stop() override {
        started = false;
        journal_.push_back("DaysStop");
    }
    // What the kernel timer does at midnight or on a clock jump.
    void Fire() { emit DayMayHaveChanged(); }
    bool started = false;

private:
    Journal& journal_;
};

class FakeNotifier final : public IDesktopNotifier {
public:
    explicit FakeNotifier(Journal& journal) : journal_(journal) {}
    void Notify(const QString& title, const QString& body) override {
        journal_.push_back(("Notify:" + title + "|" + body).toStdString());
    }
    void Withdraw() override { journal_.push_back("Withdraw"); }
    void Click(const QString& activationToken) { emit Clicked(activationToken); }

private:
    Journal& journal_;
};

// A time zone for one test, the process's own restored afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        qputenv("TZ", old_);
        tzset();
    }

private:
    QByteArray old_;
};

std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

QString LocalText(std::time_t at) {
    std::tm t{};
    localtime_r(&at, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
    return QString::fromLatin1(text);
}

}  // namespace

class DesktopLifeTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartIsQuiet();
    void hiddenWindowWarnsWhenTheDayChanges();
    void comeUpRaisesTheShownWindow();
    void hiddenWindowLeavesADateThatDoesNotConvertToTheCheck();
    void nextDayStart_data();
    void nextDayStart();
    void splashWindowMadeOnlyToBeSeen_data();
    void splashWindowMadeOnlyToBeSeen();
};

void DesktopLifeTest::firstStartIsQuiet() {
    Harness h;
    h.Start();
    // No error: the start-up check finds nothing due and shows the splash for its while.
    QCOMPARE(ToQt(h.journal),
             (QStringList{kTray, QStringLiteral("ProcessEvents"), QStringLiteral("Wait:3500")}));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Datejour"))->text(), QStringLiteral("10/03/2003"));
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(tabs->tabText(k - 1), QStringLiteral("Note%1").arg(k));
        QCOMPARE(h.Find<QLineEdit>(QStringLiteral("DatN%1").arg(k))->text(),
                 QStringLiteral("10/04/2003"));
    }
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edval"))->text(), QStringLiteral("2"));
    // Closing saves the first start: the next one reads the files without a word.
    QVERIFY(h.form->close());
    Harness again;
    again.WriteFile(QStringLiteral("Veltrac.ini"), h.ReadFile(QStringLiteral("Veltrac.ini")));
    again.WriteFile(QStringLiteral("Notes.not"), h.ReadFile(QStringLiteral("Notes.not")));
    again.Start();
    QCOMPARE(ToQt(again.journal), ToQt(h.journal).mid(0, 3));
}

void DesktopLifeTest::hiddenWindowWarnsWhenTheDayChanges() {
    Harness h;
    FakeDays days(h.journal);
    FakeNotifier notifier(h.journal);
    // Note 5 falls due on the 11th (two days ahead), and its title needs no markup of ours.
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N5!dents")});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{5, QStringLiteral("13/03/2003")}}, {{5, QStringLiteral("R&D <5>")}}));
    h.Create();
    THiddenDueWarning warning(*h.form, h.services, days, notifier);
    h.form->ShowMainWindow();
    QVERIFY(!days.started);

    h.Find<QToolButton>(QStringLiteral("SbtMinimiser"))->click();
    QVERIFY(!h.form->isVisible());
    QVERIFY(days.started);

    struct Step {
        const char* what;
        int day;  // of March 2003
        QStringList journal;
    };
    const QString due5 =
        QStringLiteral("Notify:Veltrac|Vous avez au moins 1 note à écheance\nR&D <5>");
    const Step steps[] = {
        {"the clock set within the same day", 10, {}},
        {"midnight: note 5 falls due", 11, {due5, kSound}},
        {"the clock set again that day: warned once", 11, {}},
        {"the next midnight: still due, warned again", 12, {due5, kSound}},
    };
    for (const Step& step : steps) {
        h.journal.clear();
        h.clock.Set(Day(2003, 3, step.day));
        days.Fire();
        QVERIFY2(ToQt(h.journal) == step.journal,
                 qPrintable(step.what + QStringLiteral(": ") + ToQt(h.journal).join(u'/')));
        QVERIFY2(!h.form->isVisible(), step.what);
    }
    // Nothing of the window was touched while hidden: the reference date is the old one.
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Datejour"))->text(), QStringLiteral("10/03/2003"));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edit5"))->text(), QStringLiteral("3"));

    // A click on the notification brings the window up through the usual check, on the
    // notification service's word that the user asked for it.
    h.journal.clear();
    notifier.Click(QStringLiteral("token-of-the-click"));
    QVERIFY(h.form->isVisible());
    QCOMPARE(
        ToQt(h.journal),
        (QStringList{QStringLiteral("BringUp:token-of-the-click"), QStringLiteral("ProcessEvents"),
                     kDueMessage, kSound, QStringLiteral("DaysStop"), QStringLiteral("Withdraw")}));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edit5"))->text(), QStringLiteral("1"));

    // Shown, it warns of nothing, even told of a new day; hidden again, not before the next.
    h.journal.clear();
    h.clock.Set(Day(2003, 3, 13));
    days.Fire();
    QVERIFY(h.journal.empty());
    h.Find<QToolButton>(QStringLiteral("SbtMinimiser"))->click();
    days.Fire();
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("DaysStart")});
}

// A second start or a notification click while the window is up: no second check, the
// window just comes to the front with the keyboard.
void DesktopLifeTest::comeUpRaisesTheShownWindow() {
    Harness h;
    h.Start();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(elsewhere.isActiveWindow());
    h.journal.clear();

    h.form->ComeUp(QStringLiteral("token-of-the-start"));
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("BringUp:token-of-the-start")});
    QTRY_VERIFY(h.form->isActiveWindow());
}

void DesktopLifeTest::hiddenWindowLeavesADateThatDoesNotConvertToTheCheck() {
    Harness h;
    FakeDays days(h.journal);
    FakeNotifier notifier(h.journal);
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{5, QStringLiteral("11/03/2003")}}, {{5, QStringLiteral("RDV")}}));
    h.Create();
    THiddenDueWarning warning(*h.form, h.services, days, notifier);
    h.form->ShowMainWindow();
    h.Find<QLineEdit>(QStringLiteral("DatN3"))->setText(QStringLiteral("31/02/2003"));
    h.Find<QToolButton>(QStringLiteral("SbtMinimiser"))->click();

    // Nothing is said while hidden, not even that note 5 is due: the dates are read in note
    // order and the third stops them, as in the window's own check.
    h.journal.clear();
    h.clock.Set(Day(2003, 3, 11));
    days.Fire();
    QCOMPARE(ToQt(h.journal), QStringList());

    h.form->TrayIconNotify();
    QCOMPARE(ToQt(h.journal),
             (QStringList{QStringLiteral("BringUp:"),
                          QStringLiteral("Error:'31/02/2003' n'est pas une date correcte"),
                          QStringLiteral("DaysStop"), QStringLiteral("Withdraw")}));
}

void DesktopLifeTest::nextDayStart_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");  // local time of the zone
    QTest::addColumn<QString>("next");   // local time of the zone
    QTest::addColumn<int>("seconds");    // from now to next

    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    };
    QTest::newRow("a second before midnight")
        << QByteArray("Europe/Paris") << at(2003, 3, 10, 23, 59, 59)
        << QStringLiteral("2003-03-11 00:00:00") << 1;
    QTest::newRow("at midnight: the next one")
        << QByteArray("Europe/Paris") << at(2003, 3, 11, 0, 0, 0)
        << QStringLiteral("2003-03-12 00:00:00") << 24 * 3600;
    QTest::newRow("the short day of summer time")
        << QByteArray("Europe/Paris") << at(2003, 3, 30, 0, 0, 0)
        << QStringLiteral("2003-03-31 00:00:00") << 23 * 3600;
    QTest::newRow("the long day of winter time")
        << QByteArray("Europe/Paris") << at(2003, 10, 26, 0, 0, 0)
        << QStringLiteral("2003-10-27 00:00:00") << 25 * 3600;
    QTest::newRow("the last day of the year")
        << QByteArray("Europe/Paris") << at(2003, 12, 31, 12, 0, 0)
        << QStringLiteral("2004-01-01 00:00:00") << 12 * 3600;
    // Summer time began at midnight there: that day starts at 01:00.
    QTest::newRow("a midnight that does not exist")
        << QByteArray("America/Sao_Paulo") << at(2018, 11, 3, 23, 0, 0)
        << QStringLiteral("2018-11-04 01:00:00") << 3600;
}

void DesktopLifeTest::nextDayStart() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QString, next);
    QFETCH(int, seconds);

    const TimeZone inZone(zone.constData());
    const std::time_t start = Local(now.date().year(), now.date().month(), now.date().day(),
                                    now.time().hour(), now.time().minute(), now.time().second());
    const std::time_t found = NextDayStart(start);
    QCOMPARE(LocalText(found), next);
    QCOMPARE(static_cast<int>(found - start), seconds);
}

namespace {

// The splash windows that exist, shown or not.
QList<TSplash*> SplashWindows() {
    QList<TSplash*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<TSplash*>(window)) {
            found << splash;
        }
    }
    return found;
}

// Counts the splash window's showings, before and after the main window's.
class SplashShows final : public QObject {
public:
    explicit SplashShows(const QWidget& window) : window_(window) {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TSplash*>(watched) != nullptr) {
            ++(window_.isVisible() ? afterTheWindow : beforeTheWindow);
        }
        return false;
    }
    int beforeTheWindow = 0;
    int afterTheWindow = 0;

private:
    const QWidget& window_;
};

}  // namespace

void DesktopLifeTest::splashWindowMadeOnlyToBeSeen_data() {
    QTest::addColumn<QString>("due5");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("visible");
    QTest::newRow("a note due: hidden at once, so never made") << "11/03/2003" << false << false;
    QTest::newRow("nothing due: shown for its while") << "01/05/2003" << true << false;
    QTest::newRow("the check stops before: up as made") << "31/02/2003" << true << true;
}

// The program's splash window is made only when the start-up check would leave it seen, and
// then it is before the main window comes up, as when it was made at every start.
void DesktopLifeTest::splashWindowMadeOnlyToBeSeen() {
    QFETCH(QString, due5);
    QFETCH(bool, made);
    QFETCH(bool, visible);
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{5, due5}}, {{5, QStringLiteral("Banque")}}));
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N5!relevé")});
    h.form = std::make_unique<TForm1>(h.services);
    h.form->FormCreate();
    TLazySplash splash;
    h.form->SetSplash(&splash);
    QVERIFY(SplashWindows().isEmpty());

    SplashShows shows(*h.form);
    h.form->ShowMainWindow();
    QVERIFY(h.form->isVisible());
    QCOMPARE(SplashWindows().size(), made ? 1 : 0);
    if (made) {
        QCOMPARE(SplashWindows().front()->isVisible(), visible);
        QCOMPARE(shows.beforeTheWindow, 1);
        QCOMPARE(shows.afterTheWindow, 0);
    }

    // A return from the notification area makes no second window.
    h.form->hide();
    h.form->ShowMainWindow();
    QCOMPARE(SplashWindows().size(), made ? 1 : 0);
}

QTEST_MAIN(DesktopLifeTest)
#include "DesktopLifeTest.moc"
