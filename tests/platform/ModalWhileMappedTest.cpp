// A dialog marked modal to the desktop's shell while it is mapped: when the shell hears of it
// (once Qt has made the window, before its first frame) and when it lets go, over a fake shell
// and real Qt windows on the offscreen platform.
#include "platform/DesktopShell.h"
#include "platform/ModalWhileMapped.h"

#include <QDialog>
#include <QPaintEvent>
#include <QPointer>
#include <QWindow>
#include <QtTest>

using namespace veltrac;

namespace {

// A dialog that counts the frames it draws.
class TCountedDialog final : public QDialog {
public:
    using QDialog::QDialog;
    int painted = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++painted;
        QDialog::paintEvent(event);
    }
};

// Writes down what the shell is asked: "modal" (with " after a frame" when the dialog had
// already drawn one, " without a window" when Qt had not made it), "release".
class TFakeShell final : public IDesktopShell {
public:
    QStringList log;
    TCountedDialog* dialog = nullptr;

    void SetModal(QWindow& window) override {
        QString entry = QStringLiteral("modal");
        if (window.handle() == nullptr) {
            entry += QStringLiteral(" without a window");
        }
        if (dialog != nullptr && dialog->painted > 0) {
            entry += QStringLiteral(" after a frame");
        }
        log << entry;
    }
    void Release(QWindow&) override { log << QStringLiteral("release"); }
    void Present(QWindow&, std::uint32_t) override { log << QStringLiteral("present"); }
    void RequestFocus(QWindow&, const QByteArray&) override { log << QStringLiteral("focus"); }
};

}  // namespace

class ModalWhileMappedTest : public QObject {
    Q_OBJECT

private slots:
    void shellHearsOfEachMapping_data();
    void shellHearsOfEachMapping();
};

void ModalWhileMappedTest::shellHearsOfEachMapping_data() {
    QTest::addColumn<bool>("owned");
    // What is done, in order: "mark" (MarkModalWhileMapped), "show", "hide", "delete".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("heard");
    const QString modal = QStringLiteral("modal");
    const QString release = QStringLiteral("release");
    QTest::newRow("shown then hidden")
        << true << QStringList{"mark", "show", "hide"} << QStringList{modal, release};
    QTest::newRow("shown again: marked again")
        << true << QStringList{"mark", "show", "hide", "show", "hide"}
        << QStringList{modal, release, modal, release};
    QTest::newRow("marked twice: heard once a mapping")
        << true << QStringList{"mark", "mark", "show", "hide"} << QStringList{modal, release};
    QTest::newRow("destroyed while shown: released")
        << true << QStringList{"mark", "show", "delete"} << QStringList{modal, release};
    QTest::newRow("no owner: a window of its own, never marked")
        << false << QStringList{"mark", "show", "hide"} << QStringList{};
}

void ModalWhileMappedTest::shellHearsOfEachMapping() {
    QFETCH(bool, owned);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, heard);

    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    TFakeShell shell;
    QPointer<TCountedDialog> dialog = new TCountedDialog(owned ? &owner : nullptr);
    dialog->resize(120, 60);
    // As the boxes are: the window is made by Qt before it is shown.
    dialog->winId();
    shell.dialog = dialog;
    for (const QString& step : steps) {
        if (step == QLatin1String("mark")) {
            MarkModalWhileMapped(*dialog->windowHandle(), shell);
        } else if (step == QLatin1String("show")) {
            dialog->painted = 0;
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTRY_VERIFY(dialog->painted > 0);
        } else if (step == QLatin1String("hide")) {
            dialog->hide();
            QCoreApplication::processEvents();
        } else if (step == QLatin1String("delete")) {
            shell.dialog = nullptr;
            delete dialog;
        }
    }
    QCOMPARE(shell.log, heard);
    delete dialog;
}

QTEST_MAIN(ModalWhileMappedTest)
#include "ModalWhileMappedTest.moc"
