// Build-time tool: draws one of the program's SVG pictures, one image for each size the
// program shows it at, into files of raw pixels (premultiplied 32-bit ARGB, one row after the
// other, in the machine's byte order) that the program shows as they are: at start it then
// needs no SVG renderer, and no image reader or plugin.
//   render_picture IN.svg OUT_FOLDER NAME WxH...   writes OUT_FOLDER/NAME-WxH.argb for each size
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_picture IN.svg OUT_FOLDER NAME WxH...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const QStringList size = QString::fromLatin1(argv[i]).split(QLatin1Char('x'));
        const QSize pixels(size.value(0).toInt(), size.value(1).toInt());
        if (pixels.isEmpty()) {
            std::fprintf(stderr, "render_picture: bad size %s\n", argv[i]);
            return 2;
        }
        // The whole picture fills the image, as the program has always drawn it.
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        QFile out(QStringLiteral("%1/%2-%3.argb")
                      .arg(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLatin1(argv[i])));
        const qsizetype row = static_cast<qsizetype>(pixels.width()) * 4;
        bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; written && y < pixels.height(); ++y) {
            written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) == row;
        }
        if (!written || !out.flush()) {
            std::fprintf(stderr, "render_picture: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
