// The note tabs' strip looks, pixel for pixel, as a style sheet giving each tab 5 pixels either
// side of its caption draws it (the narrow tabs the window was designed with), in the states a
// user sees it in, under the default style and dark themes, left to right and right to left;
// and neither the window nor any of its pages loads the style sheet engine to get there.
#include "DarkPalette.h"
#include "Harness.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <vector>

using namespace veltrac;
using namespace veltrac::test;

namespace {

const QString kRule = QStringLiteral("QTabBar::tab { padding-left: 5px; padding-right: 5px; }");

QImage Picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels two pictures differ in; -1 when their sizes differ.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

struct TTheme {
    QString name;
    QString style;
    bool dark;
    Qt::LayoutDirection direction;
};

const std::vector<TTheme> kThemes = {
    {QStringLiteral("Fusion"), QStringLiteral("Fusion"), false, Qt::LeftToRight},
    {QStringLiteral("Fusion, right to left"), QStringLiteral("Fusion"), false, Qt::RightToLeft},
    {QStringLiteral("Fusion, dark palette"), QStringLiteral("Fusion"), true, Qt::LeftToRight},
    // Its scroll arrows are not the classic ones: the strip's own are.
    {QStringLiteral("Adwaita-Dark"), QStringLiteral("Adwaita-Dark"), false, Qt::LeftToRight},
};

const QStringList kLongTitles = {QStringLiteral("Courses de la semaine"),
                                 QStringLiteral("Rendez-vous chez le dentiste"),
                                 QStringLiteral("Impôts"),
                                 QStringLiteral("Anniversaire de Lucie"),
                                 QStringLiteral("Réunion"),
                                 QStringLiteral("Voiture"),
                                 QStringLiteral("Billets pour l'été")};

struct TState {
    const char* name;
    bool longTitles;
    std::function<void(QTabWidget&)> apply;
};

void Hover(QTabBar* bar, int tab) {
    const QPoint at = bar->tabRect(tab).center();
    QTest::mouseMove(bar, at);
    QHoverEvent hover(QEvent::HoverMove, at, bar->mapToGlobal(at), QPoint(-1, -1));
    QApplication::sendEvent(bar, &hover);
}

QToolButton* Arrow(QTabBar* bar, const char* name) {
    return bar->findChild<QToolButton*>(QString::fromLatin1(name));
}

// Each set twice (before and after the strip changes style): none moves the strip further.
// Index 7 on is the pages the toolbar opens; they have no tab on the strip.
const std::vector<TState> kStates = {
    {"the window as it starts", false, [](QTabWidget&) {}},
    {"note 2's tab current", false, [](QTabWidget& pages) { pages.setCurrentIndex(1); }},
    {"note 4's tab current", false, [](QTabWidget& pages) { pages.setCurrentIndex(3); }},
    {"note 7's tab current", false, [](QTabWidget& pages) { pages.setCurrentIndex(6); }},
    {"the keyboard on the strip", false, [](QTabWidget& pages) { pages.tabBar()->setFocus(); }},
    {"the keyboard on note 5's tab", false,
     [](QTabWidget& pages) {
         pages.setCurrentIndex(4);
         pages.tabBar()->setFocus();
     }},
    {"a toolbar page open", false, [](QTabWidget& pages) { pages.setCurrentIndex(8); }},
    {"a toolbar page open, the keyboard on the strip", false,
     [](QTabWidget& pages) {
         pages.setCurrentIndex(8);
         pages.tabBar()->setFocus();
     }},
    {"the pointer on a tab", false, [](QTabWidget& pages) { Hover(pages.tabBar(), 2); }},
    {"a title typed after the start", false,
     [](QTabWidget& pages) {
         pages.tabBar()->setTabText(1, QStringLiteral("Rendez-vous chez le dentiste"));
         pages.tabBar()->setTabText(4, QStringLiteral("x"));
     }},
    {"a due note's red caption", false,
     [](QTabWidget& pages) { pages.tabBar()->setTabTextColor(2, Qt::red); }},
    {"long titles: the scroll arrows", true, [](QTabWidget&) {}},
    {"long titles, the last tab current", true,
     [](QTabWidget& pages) { pages.setCurrentIndex(6); }},
    {"long titles, the keyboard on the strip", true,
     [](QTabWidget& pages) {
         pages.setCurrentIndex(3);
         pages.tabBar()->setFocus();
     }},
    {"long titles, the right arrow pressed", true,
     [](QTabWidget& pages) { Arrow(pages.tabBar(), "ScrollRightButton")->setDown(true); }},
    {"long titles, the pointer on an arrow", true,
     [](QTabWidget& pages) {
         QToolButton* arrow = Arrow(pages.tabBar(), "ScrollLeftButton");
         QTest::mouseMove(arrow, arrow->rect().center());
         QEvent enter(QEvent::Enter);
         QApplication::sendEvent(arrow, &enter);
     }},
};

// Sets a theme up for the windows made next; false when this machine lacks its style.
bool ApplyTheme(const TTheme& theme) {
    QStyle* style = QStyleFactory::create(theme.style);
    if (style == nullptr) {
        return false;
    }
    QApplication::setStyle(style);
    QPalette palette = theme.dark ? DarkPalette() : style->standardPalette();
    // A test's windows are never the active one: they are painted as the one a user works in.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Inactive, r, palette.color(QPalette::Active, r));
    }
    QApplication::setPalette(palette);
    QApplication::setLayoutDirection(theme.direction);
    return true;
}

// Takes the widget's picture once it has stopped changing (false if it never does): a style may
// be running an animation (an arrow's button fading in) just after a state is set.
bool Settle(QWidget* widget, QImage& picture) {
    picture = Picture(widget);
    int same = 0;
    return QTest::qWaitFor([&] {
        const QImage now = Picture(widget);
        same = now == picture ? same + 1 : 0;
        picture = now;
        return same >= 10;
    });
}

// The strip drawn by the style sheet engine instead: the tab bar and its scroll arrows back on
// the application's style, the rule on the tab bar.
void DrawByTheRule(QTabBar* bar) {
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) {
        arrow->setStyle(QApplication::style());
    }
    bar->setStyle(QApplication::style());
    bar->setStyleSheet(kRule);
}

}  // namespace

class TabStripLooksTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void looksAsTheRuleDrawsIt_data();
    void looksAsTheRuleDrawsIt();
    void noStyleSheetEngineInTheWindow();
};

void TabStripLooksTest::looksAsTheRuleDrawsIt_data() {
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("state");
    for (std::size_t t = 0; t < kThemes.size(); ++t) {
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            QTest::newRow(qPrintable(kThemes[t].name + QStringLiteral(": ") +
                                     QString::fromUtf8(kStates[s].name)))
                << static_cast<int>(t) << static_cast<int>(s);
        }
    }
}

void TabStripLooksTest::looksAsTheRuleDrawsIt() {
    QFETCH(int, theme);
    QFETCH(int, state);
    if (!ApplyTheme(kThemes[static_cast<std::size_t>(theme)])) {
        QSKIP("this theme's style is not installed (package adwaita-qt6)");
    }
    const TState& look = kStates[static_cast<std::size_t>(state)];
    Harness h;
    QMap<int, QString> titles;
    for (int k = 1; look.longTitles && k <= kLongTitles.size(); ++k) {
        titles[k] = kLongTitles[k - 1];
    }
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!texte 1")});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings({}, titles));
    h.Start();
    QApplication::setActiveWindow(h.form.get());
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QTabBar* bar = pages->tabBar();
    QCOMPARE(Arrow(bar, "ScrollRightButton")->isVisible(), look.longTitles);
    look.apply(*pages);

    QImage own;
    QVERIFY(Settle(pages, own));
    DrawByTheRule(bar);
    QCOMPARE(bar->style()->metaObject()->className(), "QStyleSheetStyle");
    look.apply(*pages);  // a new style lets a held arrow go
    QTRY_COMPARE(Differing(Picture(pages), own), 0);
}

void TabStripLooksTest::noStyleSheetEngineInTheWindow() {
    Harness h;
    h.Start();
    // Every page made, as if each had been opened.
    h.Find<QWidget>(QStringLiteral("no such control"));
    for (const char* made : {"Memo7", "RadioGroup1", "RadioGroup2", "Mailto"}) {
        QVERIFY2(h.form->findChild<QWidget*>(QString::fromLatin1(made)) != nullptr, made);
    }
    QVERIFY(qApp->styleSheet().isEmpty());
    for (QWidget* widget : h.form->findChildren<QWidget*>()) {
        QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!widget->style()->inherits("QStyleSheetStyle"), qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(TabStripLooksTest)
#include "TabStripLooksTest.moc"
