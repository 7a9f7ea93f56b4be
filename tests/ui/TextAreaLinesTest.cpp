// The displayed lines of a note area: the same lines as the whole paragraph laid out at once,
// for work that grows with the text's length; a note area shows long words as Qt would, and
// keeps each paragraph's lines until it changes.
#include "platform/Appearance.h"
#include "ui/NoteArea.h"
#include "ui/text/NoteDocumentLayout.h"
#include "ui/text/NoteParagraphs.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TextAreaLines.h"
#include "ui/text/TitleEdit.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace veltrac;
using namespace veltrac;

using TChange = std::function<void(QPlainTextEdit&)>;
// Lets a TChange travel in a test data column and come back through QFETCH. The macro specialises
// a Qt template, so it has to stand outside any namespace and before the first use of the column.
Q_DECLARE_METATYPE(TChange)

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
    // There are 13 words and 7 shares no factor with 13, so 13 steps visit each word once: 0, 7,
    // 1, 8 and so on. The i / 13 term shifts the next round by one, so that rounds differ. Nothing
    // is random, and a failure can be repeated.
    for (int i = 0; text.size() < characters; ++i) {
        text += words[(i * 7 + i / 13) % words.size()];
        text += QLatin1Char(' ');
    }
    // The cut may fall inside a word, but the length is exact, and the tests that count lines rely
    // on it.
    text.truncate(characters);
    return text;
}

// A word without a place to break it: letters of every width, accents, kerned pairs.
QString LongWord(int characters) {
    const QString letters = QStringLiteral("AVAWAYToWamilléœuvreTWiijxyz");
    QString word;
    for (int i = 0; i < characters; ++i) {
        // The step of 7 divides the 28 letters, so alone it would use just the positions 0, 7, 14
        // and 21. The i / 5 term moves these on by one every five characters: i = 4 gives position
        // 0, i = 5 gives 36 % 28 = 8.
        word += letters[(i * 7 + i / 5) % letters.size()];
    }
    return word;
}

// The lines Qt's own layout gives a paragraph, a line at a time from the first.
std::vector<std::pair<int, int>> QtLines(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    // A line ends at a word boundary where it can, and inside a word when the word alone is wider
    // than the line. The note areas are set to the same mode; another one here would make the
    // comparison meaningless.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters the line takes, so it must be set before the
        // length is read and before the next line is created. An empty paragraph still gives one
        // line, of length 0.
        line.setLineWidth(width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// The font, text and wrap mode are set as in QtLines, so a difference between the two results
// comes from LayOutParagraph. Its callback receives the lines in order, and their starts and
// lengths are noted as they come.
std::vector<std::pair<int, int>> LinesOfParagraph(const QString& text, const QFont& font,
                                                  qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> lines;
    LayOutParagraph(layout, text, width, [&lines](QTextLine& line) {
        lines.emplace_back(line.textStart(), line.textLength());
    });
    return lines;
}

// A note area as the note pages make it.
void SetUpAsOnAPage(QPlainTextEdit& area) {
    SetUpNoteArea(area);
    area.setFont(PixelFont(QStringLiteral("Courier New"), 15, true));
}

// Paragraphs of every kind, long words among them.
QString MixedNote() {
    // Six paragraphs, numbered from 0: a short one, an empty one, the 900-letter word at positions
    // 19 to 918, a mixed one starting at 920 with its 300-letter word at 923 to 1222, one of
    // blanks, and "fin". The changes in keptLinesFollowEveryChange_data use positions in this
    // text, so altering it here moves what they hit.
    return QStringLiteral("Rendez-vous lundi\n\n") + LongWord(900) + QStringLiteral("\nau ") +
           LongWord(300) + QStringLiteral(" puis ") + LongParagraph(600) +
           QStringLiteral("\n   \nfin");
}

// The area's lines as worked out afresh, with nothing kept.
std::vector<std::string> FreshLines(const QPlainTextEdit& area) {
    // Starts from the plain text and not from the document's layout, so it can serve as the
    // reference for lines that the layout has kept.
    return BreakIntoLines(area.toPlainText(), AreaLineBreaker(area));
}

// The area must be a TNoteTextEdit: on a plain QPlainTextEdit the cast gives null. The document
// owns the layout, so the reference must not outlive the area.
TNoteDocumentLayout& NoteLayout(const QPlainTextEdit& area) {
    auto* layout = qobject_cast<TNoteDocumentLayout*>(area.document()->documentLayout());
    Q_ASSERT(layout != nullptr);
    return *layout;
}

// Nothing is put between the lines, so equality with the source text shows that no character was
// lost or doubled at a cut.
QString Joined(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line);
    }
    return text;
}

// `count` paragraphs of 30 to 79 characters, each a few displayed lines.
void FillWithParagraphs(QPlainTextEdit& area, int count) {
    QStringList paragraphs;
    for (int i = 0; i < count; ++i) {
        // The length repeats after 50 paragraphs, so numbers 0 and 50 have the same text. They are
        // still separate blocks and are counted separately by MeasuredParagraphs.
        paragraphs << LongParagraph(30 + i % 50);
    }
    // There is no line end after the last paragraph; one there would add an empty block and upset
    // the exact counts.
    area.setPlainText(paragraphs.join(QLatin1Char('\n')));
}

}  // namespace

class TextAreaLinesTest : public QObject {
    Q_OBJECT

private slots:
    // The faces the program asks for, as it gets them, whatever fonts the machine has.
    void initTestCase() { InstallFontSubstitutions(); }
    void windowsGiveTheLinesOfTheWholeParagraph_data();
    void windowsGiveTheLinesOfTheWholeParagraph();
    void eachCharacterIsLaidOutAboutOnce();
    void linesLongerThanAWindow();
    void paragraphsAndEnds_data();
    void paragraphsAndEnds();
    void longWordsBrokenAsQtBreaksThem_data();
    void longWordsBrokenAsQtBreaksThem();
    void noteAreaShowsWhatItSaves();
    void keptLinesFollowEveryChange_data();
    void keptLinesFollowEveryChange();
    void onlyChangedParagraphsAreMeasuredAgain();
    void linesWorkedOutAheadOnceDrawn();
    void longWordAskedAboutBeforeTheAreaIsShown();
    void noteAreaContextKnownWithoutAnArea_data();
    void noteAreaContextKnownWithoutAnArea();
    void piecesThatFitAreOneLineAsQtLaysThemOut();
    void unmadeNoteLinesWorkedOutOncePerTextAndContext();
};

void TextAreaLinesTest::windowsGiveTheLinesOfTheWholeParagraph_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("width");
    QTest::newRow("the notes' font") << PixelFont(QStringLiteral("Courier New"), 15, true) << 326;
    QTest::newRow("a proportional font, kerned")
        << PointFont(QStringLiteral("DejaVu Sans"), 11) << 326;
    QTest::newRow("a narrow area") << PointFont(QStringLiteral("DejaVu Serif"), 14) << 90;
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

    // The breaker is called directly on the whole paragraph, which gives the reference.
    // DisplayedLines has to reach the same cuts by its own route.
    const TLineBreaker whole = AreaLineBreaker(area);
    std::vector<std::string> expected;
    for (const TLineSpan& span : whole(paragraph)) {
        expected.push_back(paragraph.mid(span.start, span.length).toStdString());
    }
    // Ensures that the paragraph fills many lines, so that the comparison covers many cuts.
    QVERIFY(expected.size() > 100);
    const std::vector<std::string> lines = DisplayedLines(area);
    QCOMPARE(lines.size(), expected.size());
    QVERIFY(lines == expected);
}

// A breaker that cuts every 10 characters counts what it is given: the whole of a long
// paragraph handed over again for each line, or from each line to the paragraph's end, would
// count the characters hundreds of times.
void TextAreaLinesTest::eachCharacterIsLaidOutAboutOnce() {
    // Adds up over the calls, so a character handed over twice counts twice.
    qsizetype given = 0;
    const TLineBreaker byTens = [&given](QStringView piece) {
        given += piece.size();
        std::vector<TLineSpan> spans;
        // The last span takes what is left: a piece of 25 characters gives lengths 10, 10 and 5.
        // An empty piece gives no span.
        for (qsizetype at = 0; at < piece.size(); at += 10) {
            spans.push_back({at, std::min<qsizetype>(10, piece.size() - at)});
        }
        return spans;
    };
    const QString paragraph = LongParagraph(1'000'000);
    const std::vector<std::string> lines = BreakIntoLines(paragraph, byTens);
    // A piece ending in the middle of a line must not have that short rest taken as a line, or
    // there would be more than 1,000,000 / 10 lines.
    QCOMPARE(lines.size(), std::size_t{100'000});
    QCOMPARE(Joined(lines), paragraph);
    // Each character has to be given at least once, so the two per cent, 20,000 characters here,
    // is the margin for those given again. The multiplication comes first to keep the limit exact.
    QVERIFY2(given < paragraph.size() * 102 / 100,
             qPrintable(QStringLiteral("%1 characters laid out").arg(given)));
}

// An area wider than a window of characters: the window grows until it holds whole lines.
void TextAreaLinesTest::linesLongerThanAWindow() {
    // A piece shorter than 10,000 characters comes back as a single span, which does not tell
    // whether the line would go on. The caller has to offer more text before it can accept that
    // line.
    const TLineBreaker byTenThousands = [](QStringView piece) {
        std::vector<TLineSpan> spans;
        for (qsizetype at = 0; at < piece.size(); at += 10'000) {
            spans.push_back({at, std::min<qsizetype>(10'000, piece.size() - at)});
        }
        return spans;
    };
    const QString paragraph = LongParagraph(95'000);
    const std::vector<std::string> lines = BreakIntoLines(paragraph, byTenThousands);
    // 95,000 characters make nine full lines and a last one of 5,000.
    QCOMPARE(lines.size(), std::size_t{10});
    QCOMPARE(Joined(lines), paragraph);
    QCOMPARE(QString::fromStdString(lines.back()).size(), 5'000);
}

void TextAreaLinesTest::paragraphsAndEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // This is the character a text area inserts for Shift+Enter. It stays inside the paragraph,
    // but it must end a line just as a line end does.
    const QChar separator = QChar::LineSeparator;
    QTest::newRow("no text, no line") << QString() << QStringList();
    QTest::newRow("one empty line") << QStringLiteral("\n") << QStringList{QString()};
    QTest::newRow("end of text adds no line") << QStringLiteral("ab\n") << QStringList{"ab"};
    // One final line end is absorbed and no more: the first closes "ab", the second closes an
    // empty line that must be kept.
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
    // This breaker never cuts, and it returns one span of length 0 even for an empty piece. The
    // breaks seen here therefore come from the handling of line ends alone.
    const TLineBreaker oneLine = [](QStringView piece) {
        return std::vector<TLineSpan>{{0, piece.size()}};
    };
    QStringList actual;
    for (const std::string& line : BreakIntoLines(text, oneLine)) {
        actual << QString::fromStdString(line);
    }
    QCOMPARE(actual, lines);
}

void TextAreaLinesTest::longWordsBrokenAsQtBreaksThem_data() {
    QTest::addColumn<QString>("text");
    const QChar noBreakSpace(0x00A0);
    const QChar softHyphen(0x00AD);
    QString hyphenated;
    QString spaced;
    // The hyphenated text is one run without blanks, with a possible break after every 25 to 31
    // letters. The spaced one has words of 90 to 100 letters, so a new long word starts where the
    // previous one has left a partly filled line.
    for (int i = 0; i < 40; ++i) {
        hyphenated += LongWord(25 + i % 7) + QLatin1Char('-');
        spaced += LongWord(90 + i % 11) + QLatin1Char(' ');
    }
    QTest::newRow("one long word") << LongWord(3000);
    QTest::newRow("words, a long word, words")
        << LongParagraph(200) + LongWord(2000) + QLatin1Char(' ') + LongParagraph(200);
    QTest::newRow("a long word broken at its hyphens") << hyphenated;
    QTest::newRow("long words one after the other") << spaced;
    // A no-break space offers no place to break, so the 1,502 characters have to be treated as a
    // single word.
    QTest::newRow("no-break spaces hold a long word together")
        << LongWord(500) + noBreakSpace + LongWord(500) + noBreakSpace + LongWord(500);
    // A soft hyphen does allow a break, so unlike the row before this is not one unbreakable run.
    QTest::newRow("soft hyphens in a long word")
        << LongWord(400) + softHyphen + LongWord(400) + softHyphen + LongWord(400);
    QTest::newRow("a long web address") << QStringLiteral("voir https://exemple.org/") +
                                               LongWord(300) + QStringLiteral("/page?cle=") +
                                               LongWord(200) + QStringLiteral("&x=1 demain");
    // Sixty-six narrow letters can fit on a line of a proportional font, so the number of
    // characters alone does not show that a word must be broken.
    QTest::newRow("long, but narrower than a line")
        << QStringLiteral("rendez-vous ") + QString(66, QLatin1Char('i')) +
               QStringLiteral(" dit encore une fois ") + QString(70, QLatin1Char('l')) +
               QStringLiteral(" fin");
    // Blanks at a line's end belong to that line's length, so they too must be shared out as Qt
    // does it.
    QTest::newRow("a long word then blanks") << LongWord(700) + QString(40, QLatin1Char(' '));
}

// A paragraph holding long words is broken where Qt's own layout breaks it, line for line.
void TextAreaLinesTest::longWordsBrokenAsQtBreaksThem() {
    QFETCH(QString, text);
    const std::pair<QFont, qreal> places[] = {
        {PixelFont(QStringLiteral("Courier New"), 15, true), 290},
        {PointFont(QStringLiteral("DejaVu Sans"), 11), 290},
        {PointFont(QStringLiteral("MS Sans Serif"), 8, true), 290},
        {PointFont(QStringLiteral("DejaVu Serif"), 14), 90},
    };
    for (const auto& [font, width] : places) {
        const auto expected = QtLines(text, font, width);
        QVERIFY(expected.size() > 2);
        const auto actual = LinesOfParagraph(text, font, width);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY2(actual == expected, qPrintable(font.family()));
    }
}

// What a note area shows, once on the screen, is what Qt would show, and what a save writes.
void TextAreaLinesTest::noteAreaShowsWhatItSaves() {
    TNoteTextEdit area;
    SetUpAsOnAPage(area);
    area.setPlainText(MixedNote());
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    std::vector<std::string> shown;
    const QAbstractTextDocumentLayout* layout = area.document()->documentLayout();
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        QVERIFY(lines->lineCount() > 0);
        QCOMPARE(lines->lineAt(0).width(), LayoutWidth(area));
        const auto qt = QtLines(block.text(), area.font(), LayoutWidth(area));
        QCOMPARE(std::size_t(lines->lineCount()), qt.size());
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            QCOMPARE(std::make_pair(line.textStart(), line.textLength()), qt[std::size_t(i)]);
            shown.push_back(block.text().mid(line.textStart(), line.textLength()).toStdString());
        }
    }
    QVERIFY(shown.size() > 40);
    QVERIFY(DisplayedLines(area) == shown);
    QVERIFY(FreshLines(area) == shown);
}

void TextAreaLinesTest::keptLinesFollowEveryChange_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<TChange>("change");
    const auto at = [](QPlainTextEdit& area, int position) {
        QTextCursor cursor(area.document());
        cursor.setPosition(position);
        return cursor;
    };
    const std::pair<const char*, TChange> changes[] = {
        {"a word typed into a long word",
         [at](QPlainTextEdit& area) { at(area, 300).insertText(QStringLiteral(" et ")); }},
        {"a paragraph split in two",
         [at](QPlainTextEdit& area) { at(area, 500).insertText(QStringLiteral("\n")); }},
        {"two paragraphs joined",
         [](QPlainTextEdit& area) {
             QTextCursor cursor(area.document()->findBlockByNumber(3));
             cursor.deletePreviousChar();
         }},
        {"a selection across paragraphs removed",
         [at](QPlainTextEdit& area) {
             QTextCursor cursor = at(area, 10);
             cursor.setPosition(1000, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"typing undone",
         [at](QPlainTextEdit& area) {
             at(area, 1200).insertText(QStringLiteral("abc def"));
             DisplayedLines(area);
             area.undo();
         }},
        {"the font changed",
         [](QPlainTextEdit& area) {
             area.setFont(PointFont(QStringLiteral("DejaVu Sans"), 8, true));
         }},
        {"the area narrowed", [](QPlainTextEdit& area) { area.resize(200, 158); }},
        {"a new text", [](QPlainTextEdit& area) { area.setPlainText(LongWord(800)); }},
        {"a long word pasted into a short paragraph",
         [at](QPlainTextEdit& area) { at(area, 3).insertText(LongWord(400)); }},
        {"an empty last paragraph added",
         [](QPlainTextEdit& area) {
             QTextCursor cursor(area.document());
             cursor.movePosition(QTextCursor::End);
             cursor.insertText(QStringLiteral("\n"));
         }},
    };
    for (const auto& [name, change] : changes) {
        QTest::newRow(qPrintable(QStringLiteral("hidden: ") + QLatin1String(name)))
            << false << change;
        QTest::newRow(qPrintable(QStringLiteral("shown: ") + QLatin1String(name)))
            << true << change;
    }
}

// The lines kept paragraph by paragraph are, after any change, the lines worked out afresh.
void TextAreaLinesTest::keptLinesFollowEveryChange() {
    QFETCH(bool, shown);
    QFETCH(TChange, change);
    TNoteTextEdit area;
    SetUpAsOnAPage(area);
    area.setPlainText(MixedNote());
    if (shown) {
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    change(area);
    QVERIFY(DisplayedLines(area) == FreshLines(area));
}

// A save after some typing works out the lines of the paragraphs typed into, not the others.
void TextAreaLinesTest::onlyChangedParagraphsAreMeasuredAgain() {
    TNoteTextEdit area;
    SetUpAsOnAPage(area);
    FillWithParagraphs(area, 200);
    const TNoteDocumentLayout& layout = NoteLayout(area);
    const auto before = DisplayedLines(area);
    QCOMPARE(layout.MeasuredParagraphs(), 200);

    QVERIFY(DisplayedLines(area) == before);
    QCOMPARE(layout.MeasuredParagraphs(), 200);

    QTextCursor typing(area.document()->findBlockByNumber(120));
    typing.movePosition(QTextCursor::EndOfBlock);
    typing.insertText(QStringLiteral(" a"));
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(layout.MeasuredParagraphs(), 201);

    area.setFont(PointFont(QStringLiteral("DejaVu Sans"), 9, true));
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(layout.MeasuredParagraphs(), 401);
}

// Once the area is on the screen, the lines of its paragraphs, and of those typed into later,
// are worked out in the idle time: a save finds them known.
void TextAreaLinesTest::linesWorkedOutAheadOnceDrawn() {
    TNoteTextEdit area;
    SetUpAsOnAPage(area);
    FillWithParagraphs(area, 200);
    const TNoteDocumentLayout& layout = NoteLayout(area);
    // Every event and zero-time timer the area has set going runs out: none measures.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCOMPARE(layout.MeasuredParagraphs(), 0);

    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_COMPARE(layout.MeasuredParagraphs(), 200);
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(layout.MeasuredParagraphs(), 200);

    QTextCursor typing(area.document()->findBlockByNumber(120));
    typing.movePosition(QTextCursor::EndOfBlock);
    typing.insertText(QStringLiteral(" a"));
    QTRY_COMPARE(layout.MeasuredParagraphs(), 201);
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(layout.MeasuredParagraphs(), 201);

    area.setFont(PointFont(QStringLiteral("DejaVu Sans"), 9, true));
    QTRY_COMPARE(layout.MeasuredParagraphs(), 401);
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(layout.MeasuredParagraphs(), 401);
}

// Before the area is first shown, a paragraph of one long word is not laid out for what is
// asked of it (the cursor's place, a repaint); once shown, it is, at the area's width.
void TextAreaLinesTest::longWordAskedAboutBeforeTheAreaIsShown() {
    TNoteTextEdit area;
    SetUpAsOnAPage(area);
    area.setPlainText(LongWord(5000));
    area.moveCursor(QTextCursor::End);
    area.ensureCursorVisible();
    area.cursorRect();
    QTextCursor cursor = area.textCursor();
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.insertText(QStringLiteral("x"));
    const QTextBlock block = area.document()->firstBlock();
    QCOMPARE(block.layout()->lineCount(), 0);

    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.document()->documentLayout()->blockBoundingRect(block);
    QVERIFY(block.layout()->lineCount() > 100);
    QCOMPARE(block.layout()->lineAt(0).width(), LayoutWidth(area));
    QVERIFY(DisplayedLines(area) == FreshLines(area));
    QCOMPARE(std::size_t(block.layout()->lineCount()), DisplayedLines(area).size());
}

void TextAreaLinesTest::noteAreaContextKnownWithoutAnArea_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("the options' first font") << PointFont(QStringLiteral("MS Sans Serif"), 8, true);
    QTest::newRow("a large serif font") << PointFont(QStringLiteral("DejaVu Serif"), 20, true);
    QTest::newRow("a fixed-width font") << PointFont(QStringLiteral("Courier New"), 11, true);
}

// The context worked out for a note whose page is not made yet is the one its area would have
// once made and shown: the same font, options and width, so the same lines.
void TextAreaLinesTest::noteAreaContextKnownWithoutAnArea() {
    QFETCH(QFont, font);
    const TLineContext computed = NoteAreaContext(font);
    QWidget page;
    auto* area = new TNoteTextEdit(&page);
    SetUpNoteArea(*area);
    area->setFont(font);
    const auto compare = [&computed](const TLineContext& actual) {
        QCOMPARE(computed.width, actual.width);
        QCOMPARE(computed.font, actual.font);
        QCOMPARE(computed.option.wrapMode(), actual.option.wrapMode());
        QCOMPARE(computed.option.flags(), actual.option.flags());
        QCOMPARE(computed.option.tabStopDistance(), actual.option.tabStopDistance());
        QVERIFY(SameLines(computed, actual));
    };
    compare(AreaLineContext(*area));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    compare(AreaLineContext(*area));
    area->setPlainText(MixedNote());
    QVERIFY(DisplayedLines(*area) == BreakIntoLines(MixedNote(), ContextLineBreaker(computed)));
}

// A piece short enough to fit is taken as one line without a layout; near the width, and
// past it, the breaker gives Qt's own lines.
void TextAreaLinesTest::piecesThatFitAreOneLineAsQtLaysThemOut() {
    const std::pair<QFont, qreal> places[] = {
        {PixelFont(QStringLiteral("Courier New"), 15, true), 290},
        {PointFont(QStringLiteral("DejaVu Sans"), 11), 290},
        {PointFont(QStringLiteral("MS Sans Serif"), 8, true), 290},
        {PointFont(QStringLiteral("DejaVu Serif"), 14), 90},
    };
    const QString text = LongParagraph(400) + LongWord(40);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const auto& [font, width] : places) {
        const TLineBreaker breaker = ContextLineBreaker({font, option, width});
        int single = 0;
        for (int start = 0; start < 60; start += 7) {
            for (int length = 1; start + length <= text.size() && length < 90; ++length) {
                const QString piece = text.mid(start, length);
                std::vector<std::pair<int, int>> actual;
                for (const TLineSpan& span : breaker(piece)) {
                    actual.emplace_back(span.start, span.length);
                }
                const auto expected = QtLines(piece, font, width);
                QVERIFY2(actual == expected, qPrintable(font.family() + QLatin1Char(':') + piece));
                single += expected.size() == 1 ? 1 : 0;
            }
        }
        QVERIFY(single > 20);
    }
}

// The lines of a note whose page is not made yet are worked out once for its text at a
// context, and written out again only after a new text or context.
void TextAreaLinesTest::unmadeNoteLinesWorkedOutOncePerTextAndContext() {
    const TLineContext context = NoteAreaContext(PointFont(QStringLiteral("DejaVu Sans"), 9, true));
    const std::vector<std::string> paragraphs = {LongParagraph(300).toStdString(), "", "court",
                                                 LongWord(200).toStdString()};
    TNoteParagraphs note;
    note.Set(paragraphs);
    std::vector<std::string> lines;
    note.WriteLines(context, lines);
    QCOMPARE(note.MeasuredParagraphs(), 4);
    QString text;
    for (const std::string& paragraph : paragraphs) {
        text += QString::fromStdString(paragraph) + QLatin1Char('\n');
    }
    QVERIFY(lines == BreakIntoLines(text, ContextLineBreaker(context)));
    QVERIFY(lines.size() > paragraphs.size() + 4);

    // Asked again: nothing worked out, nothing copied.
    std::vector<std::string> untouched = {"laissé"};
    note.WriteLines(context, untouched);
    QCOMPARE(note.MeasuredParagraphs(), 4);
    QCOMPARE(untouched, std::vector<std::string>{"laissé"});

    TLineContext narrower = context;
    narrower.width -= 40;
    note.WriteLines(narrower, lines);
    QCOMPARE(note.MeasuredParagraphs(), 8);
    QVERIFY(lines == BreakIntoLines(text, ContextLineBreaker(narrower)));

    note.Set({});
    note.WriteLines(narrower, lines);
    QVERIFY(lines.empty());
}

// Creates the application object that widgets need and runs the slots. The .moc file is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TextAreaLinesTest)
#include "TextAreaLinesTest.moc"
