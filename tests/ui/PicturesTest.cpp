// The pictures compiled into the program: found at the sizes they were drawn at, shown with
// their own pixels, and scaled from the nearest larger size at any other.
#include "ui/Pictures.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QtTest>

using veltrac::Picture;

namespace {

// The share of a picture's pixels that are not transparent.
double Covered(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return image.isNull() ? 0.0 : double(covered) / (image.width() * image.height());
}

// The picture's pixels row after row, as stored (premultiplied, in the machine's byte order).
QByteArray Pixels(const QImage& image) {
    const QImage stored = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray pixels;
    for (int y = 0; y < stored.height(); ++y) {
        pixels.append(reinterpret_cast<const char*>(stored.constScanLine(y)), stored.width() * 4);
    }
    return pixels;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void drawnSizesAreShownAsDrawn_data();
    void drawnSizesAreShownAsDrawn();
    void storedPixelsAreShownAndStayAsStored_data();
    void storedPixelsAreShownAndStayAsStored();
    void otherSizesAreScaled();
    void unknownPictureIsEmpty();
};

void PicturesTest::drawnSizesAreShownAsDrawn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::newRow("toolbar button")
        << QStringLiteral("aide") << QList<QSize>{QSize(19, 19), QSize(38, 38)};
    QTest::newRow("not square") << QStringLiteral("image1")
                                << QList<QSize>{QSize(52, 46), QSize(104, 92)};
    QTest::newRow("program icon") << QStringLiteral("veltrac")
                                  << QList<QSize>{QSize(16, 16),  QSize(22, 22), QSize(24, 24),
                                                  QSize(32, 32),  QSize(48, 48), QSize(64, 64),
                                                  QSize(128, 128)};
}

void PicturesTest::drawnSizesAreShownAsDrawn() {
    QFETCH(QString, name);
    QFETCH(QList<QSize>, sizes);
    const QIcon icon = Picture(name);
    QCOMPARE(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        QVERIFY2(Covered(image) > 0.1, qPrintable(name));
    }
}

void PicturesTest::storedPixelsAreShownAndStayAsStored_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("program icon, stored as drawn")
        << QStringLiteral("veltrac") << QSize(128, 128) << false;
    QTest::newRow("toolbar button, stored as drawn")
        << QStringLiteral("aide") << QSize(19, 19) << false;
    QTest::newRow("stored compressed")
        << QStringLiteral("stored-compressed") << QSize(8, 8) << true;
}

void PicturesTest::storedPixelsAreShownAndStayAsStored() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, compressed);
    const QString file =
        QStringLiteral(":/veltrac/%1-%2x%3.argb").arg(name).arg(size.width()).arg(size.height());
    QCOMPARE(QResource(file).compressionAlgorithm() != QResource::NoCompression, compressed);
    const QByteArray stored = QResource(file).uncompressedData();
    QCOMPARE(stored.size(), size.width() * size.height() * 4);
    {
        const QIcon icon = Picture(name);
        QPixmap shown = icon.pixmap(size);
        QCOMPARE(Pixels(shown.toImage()), stored);
        // Drawing on a picture handed out changes that copy only, not the picture.
        QPainter painter(&shown);
        painter.fillRect(shown.rect(), Qt::red);
        painter.end();
        QVERIFY(Pixels(shown.toImage()) != stored);
        QCOMPARE(Pixels(icon.pixmap(size).toImage()), stored);
        QCOMPARE(Pixels(Picture(name).pixmap(size).toImage()), stored);
    }
    // Nor the stored pixels, which later pictures are shown from.
    QCOMPARE(QResource(file).uncompressedData(), stored);
    QCOMPARE(Pixels(Picture(name).pixmap(size).toImage()), stored);
}

void PicturesTest::otherSizesAreScaled() {
    const QIcon icon = Picture(QStringLiteral("image1"));
    // Kept in proportion, within the size asked for.
    QCOMPARE(icon.actualSize(QSize(26, 26)), QSize(26, 23));
    const QImage image = icon.pixmap(QSize(26, 26)).toImage();
    QCOMPARE(image.size(), QSize(26, 23));
    QVERIFY(Covered(image) > 0.1);
    // The style's look for a disabled button: another picture of the same size.
    const QImage disabled = icon.pixmap(QSize(52, 46), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(52, 46));
    QVERIFY(disabled != icon.pixmap(QSize(52, 46)).toImage());
}

void PicturesTest::unknownPictureIsEmpty() {
    const QIcon icon = Picture(QStringLiteral("aide-"));
    QVERIFY(icon.availableSizes().isEmpty());
    QVERIFY(icon.pixmap(QSize(19, 19)).isNull());
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
