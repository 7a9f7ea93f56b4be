// Painting with one helper thread: Qt's fills that it splits into pieces give the same pixels
// as with a thread per piece, and a start makes no more than that one thread for them.
#include "platform/PaintThreads.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QtTest>

namespace {

// The process's threads, as the kernel counts them.
int Threads() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// Fills that Qt splits into pieces: antialiased, see-through, hundreds of rows.
QImage Painted(const QString& what) {
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor seeThrough(0, 90, 200, 140);
    if (what == QLatin1String("ellipse")) {
        painter.setBrush(seeThrough);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(10.5, 20.25, 570, 550));
    } else if (what == QLatin1String("frame lines")) {
        painter.setPen(QPen(seeThrough, 1));
        for (int x = 0; x < 40; ++x) {
            painter.drawLine(QPointF(5.5 + 14 * x, 3.5), QPointF(7.5 + 14 * x, 590.5));
        }
    } else if (what == QLatin1String("scaled picture")) {
        QImage picture(700, 700, QImage::Format_ARGB32_Premultiplied);
        picture.fill(seeThrough);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 333, 577), picture);
    }
    return image;
}

}  // namespace

class PaintThreadsTest : public QObject {
    Q_OBJECT

private slots:
    void piecesArePaintedOnOneHelperThread();
};

void PaintThreadsTest::piecesArePaintedOnOneHelperThread() {
    const QStringList cases{QStringLiteral("ellipse"), QStringLiteral("frame lines"),
                            QStringLiteral("scaled picture")};
    const int defaultThreads = QThreadPool::globalInstance()->maxThreadCount();
    const int before = Threads();
    veltrac::KeepPaintingToOneHelperThread();
    QList<QImage> kept;
    for (const QString& what : cases) {
        kept << Painted(what);
    }
    QVERIFY2(Threads() - before <= 1, qPrintable(QString::number(Threads() - before)));
    // The same pixels as Qt's own way, a thread for each piece.
    QThreadPool::globalInstance()->setMaxThreadCount(defaultThreads);
    for (int i = 0; i < cases.size(); ++i) {
        QVERIFY2(kept[i] == Painted(cases[i]), qPrintable(cases[i]));
    }
}

QTEST_MAIN(PaintThreadsTest)
#include "PaintThreadsTest.moc"
