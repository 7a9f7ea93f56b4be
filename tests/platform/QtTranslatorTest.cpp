// Qt's French texts: the ones a start asks for come from the early copy without reading Qt's
// whole file, every other one reads it, and either way the answer is the whole file's.
#include "platform/QtTranslator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using veltrac::TQtTranslator;

namespace {

// Qt's French file as the program read it before the early copy: the reference answers.
const QTranslator& Whole() {
    // Both statics are built on the first call and live until the program ends, so the tests share
    // one set of reference answers.
    static QTranslator whole;
    // The initialiser runs once, so the file is loaded once. Its result is dropped: callers look
    // at isEmpty() instead.
    static const bool loaded = TQtTranslator::LoadQtFrench(whole);
    (void)loaded;
    return whole;
}

// Without the whole file there is nothing to compare with, and without the early copy a zero count
// of reads cannot be expected.
bool HaveBoth() {
    return !Whole().isEmpty() && QFile::exists(TQtTranslator::EarlyFile());
}

}  // namespace

// Qt Test calls each slot ending in _data first, then runs its namesake once per row. The tests
// build a translator of their own, so a whole file read in one row does not count in the next.
class QtTranslatorTest : public QObject {
    Q_OBJECT

private slots:
    void startTextsComeFromTheEarlyCopy_data();
    void startTextsComeFromTheEarlyCopy();
    void otherTextsReadTheWholeFile_data();
    void otherTextsReadTheWholeFile();
    void withoutTheEarlyCopyTheWholeFileAnswers();
    void aTabStripAndShortcutTextsNeedOnlyTheEarlyCopy();
};

void QtTranslatorTest::startTextsComeFromTheEarlyCopy_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("tab strip, scroll left") << QByteArray("QTabBar") << QByteArray("Scroll Left");
    QTest::newRow("tab strip, scroll right") << QByteArray("QTabBar") << QByteArray("Scroll Right");
    QTest::newRow("key name, Ctrl") << QByteArray("QShortcut") << QByteArray("Ctrl");
    QTest::newRow("key name, Shift") << QByteArray("QShortcut") << QByteArray("Shift");
    QTest::newRow("key name, Esc") << QByteArray("QShortcut") << QByteArray("Esc");
    // One entry serves the function keys: %1 takes the number, so 1 gives the name of F1.
    QTest::newRow("key name, function key") << QByteArray("QShortcut") << QByteArray("F%1");
    // Not a text to show: Qt asks translators for this key to learn whether the language runs left
    // to right.
    QTest::newRow("layout direction")
        << QByteArray("QGuiApplication") << QByteArray("QT_LAYOUT_DIRECTION");
}

void QtTranslatorTest::startTextsComeFromTheEarlyCopy() {
    if (!HaveBoth()) {
        QSKIP("Qt's French file or the early copy is not there");
    }
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    int reads = 0;
    // The loader counts its own calls through a reference, so reads is declared first and outlives
    // the translator.
    const TQtTranslator translator(TQtTranslator::EarlyFile(), [&reads](QTranslator& whole) {
        ++reads;
        return TQtTranslator::LoadQtFrench(whole);
    });
    const QString expected = Whole().translate(context, source);
    // A text not found comes back empty, and two empty answers would compare equal and prove
    // nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(translator.translate(context, source), expected);
    QCOMPARE(reads, 0);
    QVERIFY(!translator.WholeRead());
}

void QtTranslatorTest::otherTextsReadTheWholeFile_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("disambiguation");
    QTest::addColumn<int>("n");
    QTest::newRow("message box button")
        << QByteArray("QPlatformTheme") << QByteArray("&Yes") << QByteArray() << -1;
    QTest::newRow("field's menu") << QByteArray("QLineEdit") << QByteArray("&Undo") << QByteArray()
                                  << -1;
    QTest::newRow("colour dialog")
        << QByteArray("QColorDialog") << QByteArray("Select Color") << QByteArray() << -1;
    // Both answers are empty here, so only WholeRead() shows that a miss inside a known context
    // still goes on to the whole file.
    QTest::newRow("a context the early copy holds, a text it does not")
        << QByteArray("QTabBar") << QByteArray("No such text in Qt") << QByteArray() << -1;
}

void QtTranslatorTest::otherTextsReadTheWholeFile() {
    if (!HaveBoth()) {
        QSKIP("Qt's French file or the early copy is not there");
    }
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, disambiguation);
    QFETCH(int, n);
    int reads = 0;
    const TQtTranslator translator(TQtTranslator::EarlyFile(), [&reads](QTranslator& whole) {
        ++reads;
        return TQtTranslator::LoadQtFrench(whole);
    });
    // An empty QByteArray gives a pointer to "", not null. Null is what translate() takes by
    // default, so the empty column becomes that.
    const char* disambiguated = disambiguation.isEmpty() ? nullptr : disambiguation.constData();
    QCOMPARE(translator.translate(context, source, disambiguated, n),
             Whole().translate(context, source, disambiguated, n));
    QVERIFY(translator.WholeRead());
    // Read once only, whatever is asked next.
    QCOMPARE(translator.translate("QPlatformTheme", "&No"),
             Whole().translate("QPlatformTheme", "&No"));
    QCOMPARE(reads, 1);
}

void QtTranslatorTest::withoutTheEarlyCopyTheWholeFileAnswers() {
    // The early copy is left out on purpose here, so only the whole file has to exist.
    if (Whole().isEmpty()) {
        QSKIP("Qt's French file is not there");
    }
    const TQtTranslator translator(QStringLiteral(":/no/such/file.qm"),
                                   &TQtTranslator::LoadQtFrench);
    QCOMPARE(translator.translate("QTabBar", "Scroll Left"),
             Whole().translate("QTabBar", "Scroll Left"));
    QVERIFY(translator.WholeRead());
}

// What the window makes at start asks Qt for these texts: the tab strip names its scroll buttons
// and the toolbar tells its shortcuts.
void QtTranslatorTest::aTabStripAndShortcutTextsNeedOnlyTheEarlyCopy() {
    if (!HaveBoth()) {
        QSKIP("Qt's French file or the early copy is not there");
    }
    TQtTranslator translator(TQtTranslator::EarlyFile(), &TQtTranslator::LoadQtFrench);
    // Installed before the tab widget is made, so that the scroll buttons are named through this
    // translator.
    QApplication::installTranslator(&translator);
    QTabWidget tabs;
    for (int i = 0; i < 12; ++i) {
        tabs.addTab(new QWidget, QStringLiteral("Note %1").arg(i));
    }
    // NativeText is the translated form, so this must run while the translator is installed.
    const QString keys =
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1).toString(QKeySequence::NativeText);
    QStringList names;
    // The tabs have no close buttons, so the two scroll buttons are the ones found.
    for (const QAbstractButton* button : tabs.tabBar()->findChildren<QAbstractButton*>()) {
        names << button->accessibleName();
    }
    // The order of the children is not what is tested, so both lists are sorted.
    names.sort();
    // Removed before the comparisons, since a failing QCOMPARE leaves the function at once.
    QApplication::removeTranslator(&translator);
    QStringList expected{Whole().translate("QTabBar", "Scroll Left"),
                         Whole().translate("QTabBar", "Scroll Right")};
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(keys, Whole().translate("QShortcut", "Ctrl") + QLatin1Char('+') +
                       Whole().translate("QShortcut", "Shift") + QLatin1Char('+') +
                       Whole().translate("QShortcut", "F%1").arg(1));
    // A single text missing from the early copy, among those asked for above, would have set this.
    QVERIFY(!translator.WholeRead());
}

QTEST_MAIN(QtTranslatorTest)
#include "QtTranslatorTest.moc"
