/*
 * Runs drawing operations through the Qt painter onto a small white image and checks single
 * pixels. The image and its QPainter are new for each run, while the TDrawOpsPainter passed in may
 * serve several, so what it keeps between runs can be told from what is on the image.
 */
#include "dateedit/DrawOpsPainter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace veltrac;

// The drawing surface's conventions on real pixels: lines stop before their end point,
// rectangles keep their outline inside, polygons and opaque text fill with the brush.
class DrawOpsPainterTest : public QObject {
    Q_OBJECT

private slots:
    void linesRectanglesAndPolygons();
    void opaqueTextFillsWithBrush();
    void stateCarriesOverAndRepaintRunsWholeWindow();

private:
    // An empty callback is enough as long as the operations hold no TRepaint, which is what asks
    // for the whole window.
    static QImage Run(const TDrawOps& ops, TDrawOpsPainter& painter,
                      const std::function<TDrawOps()>& whole = {}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Run(p, ops, whole);
        return image;
    }
};

void DrawOpsPainterTest::linesRectanglesAndPolygons() {
    TDrawOpsPainter painter(QFont(), Qt::black);
    // The rectangle comes before TSetBrush, so its inside shows the brush the painter starts with,
    // 192 grey, while the polygon after it is filled black.
    const QImage image = Run({TSetPen{kGrey}, TPolyline{{{2, 2}, {10, 2}, {10, 8}}},
                              TSetPen{kBlack}, TDrawRectangle{{12, 12, 20, 20}}, TSetBrush{kBlack},
                              TPolygon{{{25, 2}, {25, 12}, {35, 7}}}},
                             painter);
    const QRgb grey = qRgb(128, 128, 128);
    QCOMPARE(image.pixel(2, 2), grey);
    QCOMPARE(image.pixel(10, 2), grey);  // the corner, drawn once
    QCOMPARE(image.pixel(10, 7), grey);
    QCOMPARE(image.pixel(10, 8), qRgb(255, 255, 255));  // the end point is left out
    QCOMPARE(image.pixel(11, 2), qRgb(255, 255, 255));

    QCOMPARE(image.pixel(12, 12), qRgb(0, 0, 0));
    // The rectangle from 12 to 20 covers pixels 12 to 19, outline included.
    QCOMPARE(image.pixel(19, 19), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(16, 16), qRgb(192, 192, 192));
    QCOMPARE(image.pixel(20, 16), qRgb(255, 255, 255));  // right edge exclusive
    QCOMPARE(image.pixel(16, 20), qRgb(255, 255, 255));

    QCOMPARE(image.pixel(28, 7), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(25, 7), qRgb(0, 0, 0));  // outline in the black pen
    // The triangle's tip is at x = 35, so nothing may reach this pixel.
    QCOMPARE(image.pixel(38, 7), qRgb(255, 255, 255));
}

void DrawOpsPainterTest::opaqueTextFillsWithBrush() {
    TDrawOpsPainter painter(QFont(), Qt::black);
    const QImage image =
        Run({TSetFont{true}, TDrawText{{0, 0, 40, 20}, "88", TVAlign::Center, true}}, painter);
    bool silver = false;
    bool dark = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            silver = silver || image.pixel(x, y) == qRgb(192, 192, 192);
            // Smoothed glyphs need not hold a pure black pixel, so a threshold is used; the 192
            // background cannot pass it.
            dark = dark || qGray(image.pixel(x, y)) < 100;
        }
    }
    QVERIFY(silver);
    QVERIFY(dark);
    // Row 25 lies below the text rectangle, which ends at 20, so the opaque fill must not have
    // reached it.
    for (int x = 0; x < 40; ++x) {
        QCOMPARE(image.pixel(x, 25), qRgb(255, 255, 255));
    }
}

void DrawOpsPainterTest::stateCarriesOverAndRepaintRunsWholeWindow() {
    TDrawOpsPainter painter(QFont(), Qt::black);
    // Only the pen is set here; the image is dropped, and what matters is the state left in the
    // painter.
    Run({TSetPen{kGrey}}, painter);
    const QImage image = Run({TRepaint{}}, painter, [] {
        return TDrawOps{TFillRect{{0, 0, 5, 5}}};
    });
    QCOMPARE(image.pixel(2, 2), qRgb(192, 192, 192));

    const QImage line = Run({TPolyline{{{0, 10}, {5, 10}}}}, painter);
    QCOMPARE(line.pixel(0, 10), qRgb(128, 128, 128));  // the pen set by the earlier run
}

// A Q_OBJECT class defined in a .cpp needs its generated .moc included at the end of that same
// file.
QTEST_MAIN(DrawOpsPainterTest)
#include "DrawOpsPainterTest.moc"
