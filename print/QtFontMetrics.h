#pragma once

#include "print/model/PageLayout.h"

#include <QFont>
#include <QFontMetrics>

class QPaintDevice;

namespace veltrac {

// The font of printed notes: 8-point "MS Sans Serif", or whatever sans-serif font the system
// puts in its place. Its point size is scaled to the resolution of the device it is used on.
QFont PrintFont();

// The page layout's metrics for a font on a paint device: widths and heights in the device's
// pixels, and its printable area (the device's own size, which for a printer is its page
// less the unprintable border).
class TQtFontMetrics final : public IFontMetrics {
public:
    TQtFontMetrics(const QFont& font, const QPaintDevice& device);

    int TextWidth(std::string_view utf8) const override;
    int TextHeight() const override;
    int CharHeight() const override;
    int AverageCharWidth() const override;
    int PrintableWidth() const override { return printableWidth_; }
    int PageHeight() const override { return pageHeight_; }

    int Ascent() const { return metrics_.ascent(); }

private:
    QFontMetrics metrics_;
    int printableWidth_;
    int pageHeight_;
};

}  // namespace veltrac
