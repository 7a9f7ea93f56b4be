#include "ui/Pictures.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <optional>

namespace veltrac::ui {
namespace {

class TSvgPictureEngine final : public QIconEngine {
public:
    explicit TSvgPictureEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // One look for both states: the program's pictures have no "on" variant.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QString key =
            QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(mode);
        if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd()) {
            return *found;
        }
        QSvgRenderer renderer(path_);
        ownSize_ = renderer.defaultSize();
        QImage image(Fitted(size), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        QPixmap result = QPixmap::fromImage(std::move(image));
        // Disabled or selected pictures get the style's look, as any icon does.
        if (mode != QIcon::Normal && !result.isNull()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        pixmaps_.insert(key, result);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return Fitted(size); }
    QString key() const override { return QStringLiteral("veltrac-svg"); }
    QIconEngine* clone() const override { return new TSvgPictureEngine(path_); }

private:
    // The picture's own proportions, as large as fits in the size asked for. The layout asks
    // for sizes often: the picture is read once for its own size, not at every question.
    QSize Fitted(const QSize& size) {
        if (!ownSize_) {
            ownSize_ = QSvgRenderer(path_).defaultSize();
        }
        return ownSize_->isEmpty() ? size : ownSize_->scaled(size, Qt::KeepAspectRatio);
    }

    QString path_;
    std::optional<QSize> ownSize_;
    QHash<QString, QPixmap> pixmaps_;
};

}  // namespace

QIcon Picture(const QString& name) {
    return QIcon(new TSvgPictureEngine(QStringLiteral(":/veltrac/%1.svg").arg(name)));
}

}  // namespace veltrac::ui
