// The window's dates under the short date forms of several locales: the first start, a typed
// date, a picked date, leaving each field, the save and the next start all keep each date on
// its day, in the one form of the run.
#include "Harness.h"

#include "dateedit/DateButton.h"
#include "dateedit/EzDateEdit.h"
#include "platform/SystemLocale.h"

#include <QApplication>
#include <QLocale>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace veltrac;
using namespace veltrac::test;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Keeps only the entries that begin with "Error:", so the tests can ask for no errors while other
// entries remain in the journal.
QStringList Errors(const Journal& journal) {
    return ToQt(journal).filter(QRegularExpression(QStringLiteral("^Error:")));
}

}  // namespace

class LocaleDatesTest : public QObject {
    Q_OBJECT

private slots:
    void datesKeepTheirDay_data();
    void datesKeepTheirDay();
};

// Apart from the 25 December row, every row means 5 April 2003, typed in the order of its locale.
// From 10 March that is 21 days to the end of the month and 5 more, so 26; for 25 December it is
// 290.
void LocaleDatesTest::datesKeepTheirDay_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("form");   // the run's short date form
    QTest::addColumn<QString>("typed");  // typed in the locale's order
    QTest::addColumn<QString>("shown");  // the text the field then shows
    QTest::addColumn<int>("daysLeft");   // from 10 March 2003

    QTest::newRow("fr_FR") << "fr_FR"
                           << "dd/MM/yyyy"
                           << "5/4/3"
                           << "05/04/2003" << 26;
    // The year comes first in this form, so "3-4-5" is year 3, month 4, day 5.
    QTest::newRow("fr_CA") << "fr_CA"
                           << "yyyy-MM-dd"
                           << "3-4-5"
                           << "2003-04-05" << 26;
    // A space serves as separator and the missing year is taken as 2003. The day has one letter in
    // this form, so it is shown as 5 and not 05.
    QTest::newRow("fr_BE") << "fr_BE"
                           << "d/MM/yyyy"
                           << "5 4"
                           << "5/04/2003" << 26;
    QTest::newRow("fr_CH") << "fr_CH"
                           << "dd.MM.yyyy"
                           << "5.4.2003"
                           << "05.04.2003" << 26;
    QTest::newRow("en_US") << "en_US"
                           << "M/d/yyyy"
                           << "4/5/03"
                           << "4/5/2003" << 26;
    // 25 cannot be a month, so a date read in the wrong order would not pass by chance, as 4/5
    // might.
    QTest::newRow("en_US, a day after the 12th") << "en_US"
                                                 << "M/d/yyyy"
                                                 << "12/25/2003"
                                                 << "12/25/2003" << 290;
    QTest::newRow("en_US, month name") << "en_US"
                                       << "M/d/yyyy"
                                       << "apr 5"
                                       << "4/5/2003" << 26;
    QTest::newRow("en_GB") << "en_GB"
                           << "dd/MM/yyyy"
                           << "5/4"
                           << "05/04/2003" << 26;
    QTest::newRow("de_DE") << "de_DE"
                           << "dd.MM.yyyy"
                           << "05.04.03"
                           << "05.04.2003" << 26;
    QTest::newRow("ja_JP") << "ja_JP"
                           << "yyyy/MM/dd"
                           << "2003/4/5"
                           << "2003/04/05" << 26;
    QTest::newRow("C: the French form") << "C"
                                        << "dd/MM/yyyy"
                                        << "5/4/2003"
                                        << "05/04/2003" << 26;
    // Typed with dashes although the form has slashes: the separator need not be the form's own.
    QTest::newRow("not installed: the French form") << "zz_ZZ"
                                                    << "dd/MM/yyyy"
                                                    << "5-4"
                                                    << "05/04/2003" << 26;
}

// Follows the same dates through one life of the program: first start, leaving every field,
// typing, picking, saving, closing and starting again. The steps build on each other, since the
// save and the second start check what was typed in note 1 and picked in note 2.
void LocaleDatesTest::datesKeepTheirDay() {
    QFETCH(QString, locale);
    QFETCH(QString, form);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, daysLeft);

    Harness h(LocaleDatesOf(QLocale(locale)));
    QCOMPARE(Q(h.dates.Locale().shortDateFormat), form);
    const QString today = Q(h.dates.TodayText());
    // The due date that an untouched note gets is 31 days ahead: from 10 March 2003 that is 10
    // April.
    const QString cleared = Q(h.dates.ToText(h.dates.Today() + 31));

    // First start, in an empty folder.
    h.Start();
    h.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    auto* datejour = h.Find<TEzDateEdit>(QStringLiteral("Datejour"));
    auto field = [&](int k) { return h.Find<TEzDateEdit>(QStringLiteral("DatN%1").arg(k)); };
    auto title = [&](int k) { return h.Find<QLineEdit>(QStringLiteral("Titre%1").arg(k)); };
    QCOMPARE(datejour->text(), today);
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(field(k)->text(), cleared);
    }

    // Leaving each field keeps its text and takes its day; the today field is left first,
    // for a due date, as a first click does.
    tabs->setCurrentIndex(0);
    // Opens the walk in the today field, so that it too goes through the check on leaving, before
    // any due date does.
    datejour->setFocus(Qt::MouseFocusReason);
    field(1)->setFocus(Qt::MouseFocusReason);
    QVERIFY(field(1)->hasFocus());
    QCOMPARE(datejour->text(), today);
    QCOMPARE(datejour->Date(), double(h.dates.Today()));
    for (int k = 1; k <= 7; ++k) {
        // Note k is on page k - 1, which has to be open for its field to take the keyboard.
        tabs->setCurrentIndex(k - 1);
        field(k)->setFocus(Qt::MouseFocusReason);
        title(k)->setFocus(Qt::TabFocusReason);
        QVERIFY2(title(k)->hasFocus(), qPrintable(QString::number(k)));
        QCOMPARE(field(k)->text(), cleared);
        QCOMPARE(field(k)->Date(), double(h.dates.Today() + 31));
    }
    // Runs what is still waiting in the event queue, so an error reported late is counted as well.
    QCoreApplication::processEvents();
    QCOMPARE(Errors(h.journal), QStringList());

    // A typed date.
    tabs->setCurrentIndex(0);
    field(1)->setFocus(Qt::MouseFocusReason);
    // Selecting all and erasing empties the field first; the typed text then arrives key by key,
    // as from a person.
    field(1)->selectAll();
    QTest::keyClick(field(1), Qt::Key_Backspace);
    QTest::keyClicks(field(1), typed);
    title(1)->setFocus(Qt::TabFocusReason);
    QCOMPARE(field(1)->text(), shown);
    QCOMPARE(Q(h.form->Book().Note(1).Echeance), shown);

    // A picked date, the day after the one shown, then left: it stays as picked, in a due
    // date as in the (read-only) date of the day.
    auto pickNextDay = [](TEzDateEdit* edit) {
        bool opened = false;
        // Set before the press, because the calendar takes over while the press is still running
        // and opened is read as soon as it returns. Right moves one day on and Return takes that
        // day. With no calendar open, no key is sent and the result is false.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* calendar = QApplication::activePopupWidget()) {
                opened = true;
                QTest::keyClick(calendar, Qt::Key_Right);
                QTest::keyClick(calendar, Qt::Key_Return);
            }
        });
        QTest::mouseClick(edit->Button(), Qt::LeftButton);
        return opened;
    };
    tabs->setCurrentIndex(1);
    QVERIFY(pickNextDay(field(2)));
    // The field showed today + 31, so the day after it is today + 32, which is 11 April 2003.
    const QString picked = Q(h.dates.ToText(h.dates.Today() + 32));
    QCOMPARE(field(2)->text(), picked);
    // The keyboard may come back to the field only after further events, so the check is tried
    // again until it holds or the time runs out.
    QTRY_VERIFY(field(2)->hasFocus());
    title(2)->setFocus(Qt::TabFocusReason);
    QCOMPARE(field(2)->text(), picked);
    QCOMPARE(field(2)->Date(), double(h.dates.Today() + 32));
    QVERIFY(pickNextDay(datejour));
    const QString tomorrow = Q(h.dates.ToText(h.dates.Today() + 1));
    QCOMPARE(datejour->text(), tomorrow);
    QTRY_VERIFY(datejour->hasFocus());
    title(2)->setFocus(Qt::TabFocusReason);
    QCOMPARE(datejour->text(), tomorrow);
    QCOMPARE(datejour->Date(), double(h.dates.Today() + 1));
    QCoreApplication::processEvents();
    QCOMPARE(Errors(h.journal), QStringList());

    // Saved in the run's form, which the file records.
    h.Find<QToolButton>(QStringLiteral("Btvalidation"))->click();
    const QStringList saved = h.ReadFile(QStringLiteral("Veltrac.ini"));
    QVERIFY(saved.contains(QStringLiteral("DatN1=") + shown));
    QVERIFY(saved.contains(QStringLiteral("DatN2=") + picked));
    QVERIFY(saved.contains(QStringLiteral("Datejour=") + tomorrow));
    QVERIFY(saved.contains(QStringLiteral("ShortDateFormat=") + form));

    // The next start reads them on their days.
    h.form->close();
    h.form.reset();
    h.splash.reset();
    h.journal.clear();
    h.Start();
    QCOMPARE(Errors(h.journal), QStringList());
    QCOMPARE(h.Find<TEzDateEdit>(QStringLiteral("DatN1"))->text(), shown);
    QCOMPARE(h.Find<TEzDateEdit>(QStringLiteral("DatN2"))->text(), picked);
    // The days are counted from 10 March itself and not from the saved Datejour, which was moved
    // to the 11th above; otherwise the notes would show one day less.
    QCOMPARE(h.form->Book().Note(1).JoursRestants, std::to_string(daysLeft));
    QCOMPARE(h.form->Book().Note(2).JoursRestants, std::string("32"));
}

QTEST_MAIN(LocaleDatesTest)
#include "LocaleDatesTest.moc"
