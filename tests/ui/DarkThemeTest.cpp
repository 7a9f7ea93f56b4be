// The window under dark themes (Fusion with a dark palette, as a desktop's dark scheme gives
// it, and the Adwaita-Dark style where the package is there): the controls that have colours
// of their own keep them, and their texts stay readable on them.
#include "DarkPalette.h"
#include "Harness.h"

#include "dateedit/DateButton.h"
#include "dateedit/EzDateEdit.h"
#include "dateedit/EzDatePopup.h"
#include "ui/DueList.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>

using namespace veltrac;
using namespace veltrac::test;

namespace {

double Luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TLook {
    QColor background;  // the colour most of the area shows
    double share;       // of the area's pixels
    double text;        // the strongest contrast a pixel has with it: the text's
};

// What an area of a control's picture shows.
TLook LookOf(const QImage& image, const QRect& area) {
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(most)) {
            most = it.key();
        }
    }
    TLook look{QColor::fromRgb(most), 0, 1};
    int total = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        total += it.value();
        look.text = std::max(look.text, Contrast(QColor::fromRgb(it.key()), look.background));
    }
    look.share = double(counts.value(most)) / total;
    return look;
}

QImage Picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Readable: the WCAG's level for body text.
constexpr double kReadable = 4.5;

const QStringList kThemes = {QStringLiteral("Fusion, dark palette"),
                             QStringLiteral("Adwaita-Dark")};

// Sets a theme up for the windows made next; false when this machine lacks it.
bool ApplyTheme(const QString& theme) {
    QStyle* style = theme == kThemes[0] ? QStyleFactory::create(QStringLiteral("Fusion"))
                                        : QStyleFactory::create(theme);
    if (style == nullptr) {
        return false;
    }
    QApplication::setStyle(style);
    QPalette palette = theme == kThemes[0] ? DarkPalette() : style->standardPalette();
    // A test's windows are never the active one: they are painted as the one a user works in.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Inactive, r, palette.color(QPalette::Active, r));
    }
    QApplication::setPalette(palette);
    return true;
}

#define APPLY_THEME()                                                           \
    do {                                                                        \
        QFETCH(QString, theme);                                                 \
        if (!ApplyTheme(theme)) {                                               \
            QSKIP("this theme's style is not installed (package adwaita-qt6)"); \
        }                                                                       \
    } while (false)

void ThemeColumn() {
    QTest::addColumn<QString>("theme");
    for (const QString& theme : kThemes) {
        QTest::newRow(qPrintable(theme)) << theme;
    }
}

}  // namespace

class DarkThemeTest : public QObject {
    Q_OBJECT

private slots:
    void fixedColoursKeepTheirTextReadable_data();
    void fixedColoursKeepTheirTextReadable();
    void dueListRowsKeepTheirColoursAndBlackTitles_data() { ThemeColumn(); }
    void dueListRowsKeepTheirColoursAndBlackTitles();
    void tabCaptionsReadOnTheirTabs_data() { ThemeColumn(); }
    void tabCaptionsReadOnTheirTabs();
    void calendarIsBlackOnSilver_data() { ThemeColumn(); }
    void calendarIsBlackOnSilver();
};

void DarkThemeTest::fixedColoursKeepTheirTextReadable_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("area");  // within the control; empty: all of it but its edges
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("contrast");  // at least

    const QColor yellow(255, 255, 0), info(255, 255, 220);
    for (const QString& theme : kThemes) {
        const auto row = [&theme](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(theme + QStringLiteral(": ") + QString::fromUtf8(what)))
                   << theme;
        };
        // The date fields' text, left of their drop-down buttons.
        row("a due date, yellow") << QStringLiteral("DatN1") << QRect(3, 3, 60, 15) << yellow
                                  << kReadable;
        row("page 6's due date, yellow")
            << QStringLiteral("DatN6") << QRect(3, 3, 60, 15) << yellow << kReadable;
        row("today's date, white")
            << QStringLiteral("Datejour") << QRect(3, 3, 60, 15) << QColor(Qt::white) << kReadable;
        // Red, large and bold, as on a light theme.
        row("the reminder line, on the tool-tip colour")
            << QStringLiteral("Edrappel") << QRect() << info << 3.0;
        // An entry's caption, right of its circle.
        row("the print choice, on the tool-tip colour")
            << QStringLiteral("RadioGroup2_0") << QRect(20, 2, 30, 12) << info << kReadable;
        row("the information page's comment, on the tool-tip colour")
            << QStringLiteral("Commentaire") << QRect() << info << kReadable;
        row("the information page's version, on red")
            << QStringLiteral("Version") << QRect() << QColor(Qt::red) << kReadable;
        row("the information page's description, on yellow")
            << QStringLiteral("Label1") << QRect() << yellow << kReadable;
    }
}

void DarkThemeTest::fixedColoursKeepTheirTextReadable() {
    APPLY_THEME();
    QFETCH(QString, control);
    QFETCH(QRect, area);
    QFETCH(QColor, background);
    QFETCH(double, contrast);

    Harness h;
    h.Start();
    QWidget* widget = h.Find<QWidget>(control);
    QVERIFY(widget != nullptr);
    const QImage image = Picture(widget);
    const TLook look = LookOf(image, area.isEmpty() ? image.rect().adjusted(2, 2, -2, -2) : area);
    QCOMPARE(look.background, background);
    QVERIFY2(look.text >= contrast,
             qPrintable(QStringLiteral("the text's contrast is %1").arg(look.text)));
}

void DarkThemeTest::dueListRowsKeepTheirColoursAndBlackTitles() {
    APPLY_THEME();
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!x")});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{1, QStringLiteral("10/03/2003")}, {2, QStringLiteral("10/03/2003")}},
                         {{1, QStringLiteral("Impôts")}, {2, QStringLiteral("Loyer")}}));
    h.Start();
    auto* list = h.Find<TDueList>(QStringLiteral("ListBox1"));
    const QImage image = Picture(list->viewport());
    const QColor bands[] = {QColor(0, 255, 0), QColor(255, 255, 220)};
    for (int row = 0; row < 2; ++row) {
        const QRect area(30, row * TDueList::kRowHeight + 2, image.width() - 32,
                         TDueList::kRowHeight - 4);
        const TLook look = LookOf(image, area);
        QCOMPARE(look.background, bands[row]);
        QVERIFY2(look.text >= kReadable,
                 qPrintable(QStringLiteral("row %1's contrast is %2").arg(row).arg(look.text)));
    }
}

void DarkThemeTest::tabCaptionsReadOnTheirTabs() {
    APPLY_THEME();
    Harness h;
    h.Start();
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QTabBar* tabs = pages->tabBar();
    const QImage image = Picture(tabs);
    for (int i = 0; i < 7; ++i) {
        const TLook look = LookOf(image, tabs->tabRect(i).adjusted(3, 3, -3, -2));
        QVERIFY2(look.text >= kReadable,
                 qPrintable(QStringLiteral("tab %1's caption has a contrast of %2 on %3")
                                .arg(i + 1)
                                .arg(look.text)
                                .arg(look.background.name())));
    }
}

void DarkThemeTest::calendarIsBlackOnSilver() {
    APPLY_THEME();
    Harness h;
    h.Start();
    auto* date = h.Find<TEzDateEdit>(QStringLiteral("DatN1"));
    QImage image;
    QTimer::singleShot(0, [&image] {
        if (auto* popup = qobject_cast<TfrmEzDatePopup*>(QApplication::activePopupWidget())) {
            image = Picture(popup);
            popup->done(TfrmEzDatePopup::mrCancel);
        }
    });
    QTest::mouseClick(date->Button(), Qt::LeftButton);
    QVERIFY(!image.isNull());
    // The title band and the grid of days, inside the frame.
    for (const QRect& area : {QRect(22, 3, image.width() - 44, 12),
                              QRect(5, 40, image.width() - 10, image.height() - 44)}) {
        const TLook look = LookOf(image, area);
        QCOMPARE(look.background, QColor(192, 192, 192));
        QVERIFY2(look.text >= 9, qPrintable(QStringLiteral("contrast %1").arg(look.text)));
    }
}

QTEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
