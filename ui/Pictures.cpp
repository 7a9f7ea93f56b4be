#include "ui/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace veltrac {
namespace {

// One size a picture was drawn at, and its file of raw pixels.
struct TDrawn {
    QSize size;
    QString path;
};

class TPictureEngine final : public QIconEngine {
public:
    explicit TPictureEngine(QList<TDrawn> drawn) : drawn_(std::move(drawn)) {
        // Nearest depends on this ascending order: its first match is then the narrowest that
        // fits, and the last element is the widest.
        std::sort(drawn_.begin(), drawn_.end(),
                  [](const TDrawn& a, const TDrawn& b) { return a.size.width() < b.size.width(); });
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // One look for both states: the program's pictures have no "on" variant.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The key holds the size asked for, before fitting, and the mode; the state is left out
        // because it does not change the result.
        const QString key =
            QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(mode);
        if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd()) {
            return *found;
        }
        QPixmap result;
        const QSize fitted = actualSize(size, mode, state);
        if (const TDrawn* drawn = Nearest(fitted)) {
            QImage image = Read(*drawn);
            // The fitted size already has the right proportions, so the aspect ratio can be
            // ignored here; keeping it could round a side differently.
            if (image.size() != fitted && !image.isNull()) {
                image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            result = QPixmap::fromImage(std::move(image));
        }
        // Disabled or selected pictures get the style's look, as any icon does.
        if (mode != QIcon::Normal && !result.isNull()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        // A null pixmap is kept too, so a picture that cannot be read is not tried again for this
        // key.
        pixmaps_.insert(key, result);
        return result;
    }

    // The picture's own proportions, as large as fits in the size asked for.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The narrowest drawing gives the proportions: a 32x32 picture asked for at 48x20 becomes
        // 20x20. With no drawing the size comes back unchanged.
        return drawn_.isEmpty() ? size : drawn_.front().size.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const TDrawn& drawn : drawn_) {
            sizes << drawn.size;
        }
        return sizes;
    }

    QString key() const override { return QStringLiteral("veltrac-picture"); }
    // The copy gets the drawings but starts with an empty pixmap cache.
    QIconEngine* clone() const override { return new TPictureEngine(drawn_); }

private:
    // The size drawn for `size`, or the nearest larger, or else the largest.
    const TDrawn* Nearest(const QSize& size) const {
        // With squares of 16, 24 and 32, a request for 20 takes 24, to be shrunk, and one for 40
        // takes 32, to be enlarged.
        for (const TDrawn& drawn : drawn_) {
            if (drawn.size.width() >= size.width() && drawn.size.height() >= size.height()) {
                return &drawn;
            }
        }
        return drawn_.isEmpty() ? nullptr : &drawn_.back();
    }

    static QImage Read(const TDrawn& drawn) {
        const qsizetype row = static_cast<qsizetype>(drawn.size.width()) * 4;
        // Stored as drawn, in the program itself: the picture is shown from there, read-only,
        // with no copy of its pixels on the heap (the program's icon alone is 100 kB of them).
        const QResource stored(drawn.path);
        if (stored.compressionAlgorithm() == QResource::NoCompression &&
            stored.size() == row * drawn.size.height() &&
            reinterpret_cast<quintptr>(stored.data()) % alignof(quint32) == 0) {
            return QImage(stored.data(), drawn.size.width(), drawn.size.height(), row,
                          QImage::Format_ARGB32_Premultiplied);
        }
        const QByteArray pixels = stored.uncompressedData();
        QImage image(drawn.size, QImage::Format_ARGB32_Premultiplied);
        if (pixels.size() != row * drawn.size.height()) {
            return {};
        }
        for (int y = 0; y < drawn.size.height(); ++y) {
            std::copy_n(pixels.constData() + y * row, row,
                        reinterpret_cast<char*>(image.scanLine(y)));
        }
        return image;
    }

    QList<TDrawn> drawn_;
    QHash<QString, QPixmap> pixmaps_;
};

}  // namespace

QIcon Picture(const QString& name) {
    // File names are NAME-WxH.argb, read without patterns: a start needs no regular
    // expression engine.
    const QString prefix = name + QLatin1Char('-');
    const QString suffix = QStringLiteral(".argb");
    const QDir pictures(QStringLiteral(":/veltrac"));
    // The pictures are compiled in: listed once for the run, not once for each picture.
    static const QStringList files = pictures.entryList(QDir::Files);
    QList<TDrawn> drawn;
    for (const QString& file : files) {
        if (!file.startsWith(prefix) || !file.endsWith(suffix)) {
            continue;
        }
        const QStringView size =
            QStringView(file).sliced(prefix.size(), file.size() - prefix.size() - suffix.size());
        const qsizetype times = size.indexOf(QLatin1Char('x'));
        bool wide = false;
        bool high = false;
        const int width = times < 0 ? 0 : size.first(times).toInt(&wide);
        const int height = times < 0 ? 0 : size.sliced(times + 1).toInt(&high);
        if (wide && high && width > 0 && height > 0) {
            drawn.push_back({QSize(width, height), pictures.filePath(file)});
        }
    }
    return QIcon(new TPictureEngine(std::move(drawn)));
}

}  // namespace veltrac
