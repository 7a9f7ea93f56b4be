// The notification-area icon over its paths, with fake paths: which path holds the icon as
// hosts come and go, when the icon is available, and when the last host is said gone.
#include "platform/TrayIcon.h"

#include <QtTest>

using namespace veltrac;

namespace {

// A path whose host the test makes come, go, take the icon late or refuse it. Shows and
// hides are written to the log, as "bus show" or "x11 hide".
class FakePath final : public ITrayPath {
public:
    FakePath(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    void Watch() override {}
    bool HostPresent() const override { return host_ && !refuses_; }
    void Show(const QIcon&, const QString&) override {
        if (!showing_) {
            log_ << name_ + QStringLiteral(" show");
        }
        showing_ = true;
    }
    void Hide() override {
        if (showing_) {
            log_ << name_ + QStringLiteral(" hide");
        }
        showing_ = false;
    }
    bool Shown() const override { return showing_ && HostPresent() && !late_; }

    void SetHost(bool host) {
        host_ = host;
        refuses_ = false;
        emit Changed();
    }
    // The host answers later than it appears; `Take` is its answer.
    void SetLate() { late_ = true; }
    void Take() {
        late_ = false;
        emit Changed();
    }
    void Refuse() {
        refuses_ = true;
        emit Changed();
    }

private:
    const QString name_;
    QStringList& log_;
    bool host_ = false;
    bool showing_ = false;
    bool late_ = false;
    bool refuses_ = false;
};

}  // namespace

class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void iconFollowsTheHosts_data();
    void iconFollowsTheHosts();
};

void TrayIconTest::iconFollowsTheHosts_data() {
    // Steps: "install", "remove", "bus+", "bus-", "x11+", "x11-", "bus late" (its host takes
    // the icon only at "bus takes"), "bus refuses".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");  // shows, hides and "gone"
    QTest::addColumn<bool>("available");

    QTest::newRow("no host ever") << QStringList{"install"} << QStringList{} << false;
    QTest::newRow("both at start: the bus first")
        << QStringList{"x11+", "bus+", "install"} << QStringList{"bus show"} << true;
    QTest::newRow("a tray that comes after the start")
        << QStringList{"install", "x11+"} << QStringList{"x11 show"} << true;
    QTest::newRow("a bus host that comes takes the icon from the X11 tray")
        << QStringList{"x11+", "install", "bus+"} << QStringList{"x11 show", "x11 hide", "bus show"}
        << true;
    QTest::newRow("the bus host going gives the icon back to the X11 tray")
        << QStringList{"x11+", "bus+", "install", "bus-"}
        << QStringList{"bus show", "bus hide", "x11 show"} << true;
    QTest::newRow("a refused icon goes the other way")
        << QStringList{"x11+", "bus+", "install", "bus refuses"}
        << QStringList{"bus show", "bus hide", "x11 show"} << true;
    QTest::newRow("the last host going is said once")
        << QStringList{"bus+", "install", "bus-", "x11+", "x11-"}
        << QStringList{"bus show", "bus hide", "gone", "x11 show", "x11 hide", "gone"} << false;
    QTest::newRow("the icon comes back with a host")
        << QStringList{"x11+", "install", "x11-", "x11+"}
        << QStringList{"x11 show", "x11 hide", "gone", "x11 show"} << true;
    QTest::newRow("unavailable until the host takes the icon")
        << QStringList{"bus late", "bus+", "install"} << QStringList{"bus show"} << false;
    QTest::newRow("available once the host takes the icon")
        << QStringList{"bus late", "bus+", "install", "bus takes"} << QStringList{"bus show"}
        << true;
    QTest::newRow("a host gone before it took the icon is not a loss")
        << QStringList{"bus late", "bus+", "install", "bus-"} << QStringList{"bus show", "bus hide"}
        << false;
    QTest::newRow("hosts going after the removal say nothing")
        << QStringList{"x11+", "install", "remove", "x11-"} << QStringList{"x11 show", "x11 hide"}
        << false;
}

void TrayIconTest::iconFollowsTheHosts() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(bool, available);

    QStringList actual;
    auto* bus = new FakePath(QStringLiteral("bus"), actual);
    auto* x11 = new FakePath(QStringLiteral("x11"), actual);
    TTrayIcon tray({bus, x11});
    connect(&tray, &ITrayIcon::HostGone, this, [&actual] { actual << QStringLiteral("gone"); });

    for (const QString& step : steps) {
        if (step == QLatin1String("install")) {
            tray.Install(QIcon(), QStringLiteral("Montrer Veltrac v1.1 !"));
        } else if (step == QLatin1String("remove")) {
            tray.Remove();
        } else if (step == QLatin1String("bus late")) {
            bus->SetLate();
        } else if (step == QLatin1String("bus takes")) {
            bus->Take();
        } else if (step == QLatin1String("bus refuses")) {
            bus->Refuse();
        } else {
            FakePath* path = step.startsWith(QLatin1String("bus")) ? bus : x11;
            path->SetHost(step.endsWith(QLatin1Char('+')));
        }
        // The icon follows its paths' changes from the event loop.
        QCoreApplication::processEvents();
    }
    QCOMPARE(actual, log);
    QCOMPARE(tray.IsAvailable(), available);
}

QTEST_MAIN(TrayIconTest)
#include "TrayIconTest.moc"
