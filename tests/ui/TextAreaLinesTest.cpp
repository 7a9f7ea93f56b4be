// The displayed lines of a note area: the same lines as the whole paragraph laid out at once,
// for work that grows with the text's length.
#include "platform/Appearance.h"
#include "ui/TextAreaLines.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace veltrac;
using namespace veltrac::ui;

namespace {

// A long paragraph as a user could type it: words of every length, some longer than a line,
// runs of blanks, punctuation, kerned pairs.
QString LongParagraph(int characters) {
    const QStringList words = {
        QStringLiteral("le"),
        QStringLiteral("rendez-vous"),
        QStringLiteral("AVAWAY"),
        QStringLiteral("médecin"),
        QStringLiteral("(lundi)"),
        QStringLiteral("To"),
        QStringLiteral("Wa,"),
        QStringLiteral("œuvre"),
        QStringLiteral("«été»"),
        QStringLiteral("   "),
        QStringLiteral("12/03/2027"),
        QStringLiteral("!"),
        QStringLiteral("anticonstitutionnellementanticonstitutionnellement"),
    };
    QString text;
    for (int i = 0; text.size() < characters; ++i) {
        text += words[(i * 7 + i / 13) % words.size()];
        text += QLatin1Char(' ');
    }
    text.truncate(characters);
    return text;
}

QString Joined(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line);
    }
    return text;
}

}  // namespace

class TextAreaLinesTest : public QObject {
    Q_OBJECT

private slots:
    void windowsGiveTheLinesOfTheWholeParagraph_data();
    void windowsGiveTheLinesOfTheWholeParagraph();
    void eachCharacterIsLaidOutAboutOnce();
    void linesLongerThanAWindow();
    void paragraphsAndEnds_data();
    void paragraphsAndEnds();
};

void TextAreaLinesTest::windowsGiveTheLinesOfTheWholeParagraph_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("width");
    QTest::newRow("the notes' font")
        << platform::PixelFont(QStringLiteral("Courier New"), 15, true) << 326;
    QTest::newRow("a proportional font, kerned")
        << platform::PointFont(QStringLiteral("DejaVu Sans"), 11) << 326;
    QTest::newRow("a narrow area") << platform::PointFont(QStringLiteral("DejaVu Serif"), 14) << 90;
}

void TextAreaLinesTest::windowsGiveTheLinesOfTheWholeParagraph() {
    QFETCH(QFont, font);
    QFETCH(int, width);
    QPlainTextEdit area;
    area.resize(width, 158);
    area.setFont(font);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QString paragraph = LongParagraph(40000);
    area.setPlainText(paragraph);

    const TLineBreaker whole = AreaLineBreaker(area);
    std::vector<std::string> expected;
    for (const TLineSpan& span : whole(paragraph)) {
        expected.push_back(paragraph.mid(span.start, span.length).toStdString());
    }
    QVERIFY(expected.size() > 100);
    const std::vector<std::string> lines = DisplayedLines(area);
    QCOMPARE(lines.size(), expected.size());
    QVERIFY(lines == expected);
}

// A breaker that cuts every 10 characters counts what it is given: the whole of a long
// paragraph handed over again for each line, or from each line to the paragraph's end, would
// count the characters hundreds of times.
void TextAreaLinesTest::eachCharacterIsLaidOutAboutOnce() {
    qsizetype given = 0;
    const TLineBreaker byTens = [&given](QStringView piece) {
        given += piece.size();
        std::vector<TLineSpan> spans;
        for (qsizetype at = 0; at < piece.size(); at += 10) {
            spans.push_back({at, std::min<qsizetype>(10, piece.size() - at)});
        }
        return spans;
    };
    const QString paragraph = LongParagraph(1'000'000);
    const std::vector<std::string> lines = BreakIntoLines(paragraph, byTens);
    QCOMPARE(lines.size(), std::size_t{100'000});
    QCOMPARE(Joined(lines), paragraph);
    QVERIFY2(given < paragraph.size() * 102 / 100,
             qPrintable(QStringLiteral("%1 characters laid out").arg(given)));
}

// An area wider than a window of characters: the window grows until it holds whole lines.
void TextAreaLinesTest::linesLongerThanAWindow() {
    const TLineBreaker byTenThousands = [](QStringView piece) {
        std::vector<TLineSpan> spans;
        for (qsizetype at = 0; at < piece.size(); at += 10'000) {
            spans.push_back({at, std::min<qsizetype>(10'000, piece.size() - at)});
        }
        return spans;
    };
    const QString paragraph = LongParagraph(95'000);
    const std::vector<std::string> lines = BreakIntoLines(paragraph, byTenThousands);
    QCOMPARE(lines.size(), std::size_t{10});
    QCOMPARE(Joined(lines), paragraph);
    QCOMPARE(QString::fromStdString(lines.back()).size(), 5'000);
}

void TextAreaLinesTest::paragraphsAndEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QChar separator = QChar::LineSeparator;
    QTest::newRow("no text, no line") << QString() << QStringList();
    QTest::newRow("one empty line") << QStringLiteral("\n") << QStringList{QString()};
    QTest::newRow("end of text adds no line") << QStringLiteral("ab\n") << QStringList{"ab"};
    QTest::newRow("empty line kept before the end")
        << QStringLiteral("ab\n\n") << QStringList{"ab", QString()};
    QTest::newRow("no end") << QStringLiteral("ab\ncd") << QStringList{"ab", "cd"};
    QTest::newRow("Shift+Enter breaks the line")
        << (QStringLiteral("ab") + separator + QStringLiteral("cd") + separator)
        << QStringList{"ab", "cd"};
    QTest::newRow("empty lines inside") << QStringLiteral("\n\nab") << QStringList{"", "", "ab"};
}

void TextAreaLinesTest::paragraphsAndEnds() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const TLineBreaker oneLine = [](QStringView piece) {
        return std::vector<TLineSpan>{{0, piece.size()}};
    };
    QStringList actual;
    for (const std::string& line : BreakIntoLines(text, oneLine)) {
        actual << QString::fromStdString(line);
    }
    QCOMPARE(actual, lines);
}

QTEST_MAIN(TextAreaLinesTest)
#include "TextAreaLinesTest.moc"
