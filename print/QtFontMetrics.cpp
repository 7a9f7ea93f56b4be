#include "print/QtFontMetrics.h"

#include <QPaintDevice>
#include <QString>

namespace veltrac {
namespace {

constexpr const char* kPrintFontFamily = "MS Sans Serif";
constexpr int kPrintFontPoints = 8;

}  // namespace

QFont PrintFont() {
    QFont font(QString::fromLatin1(kPrintFontFamily), kPrintFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

TQtFontMetrics::TQtFontMetrics(const QFont& font, const QPaintDevice& device)
    : metrics_(font, &device), printableWidth_(device.width()), pageHeight_(device.height()) {}

int TQtFontMetrics::TextWidth(std::string_view utf8) const {
    return metrics_.horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Qt gives one height for every text of a font, so text and character height are the same;
// only the 2 pixels added after a line with text tell the two advances apart.
int TQtFontMetrics::TextHeight() const {
    return metrics_.height();
}

int TQtFontMetrics::CharHeight() const {
    return metrics_.height();
}

int TQtFontMetrics::AverageCharWidth() const {
    return metrics_.averageCharWidth();
}

}  // namespace veltrac
