#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace veltrac {

QColor ToQColor(TColor color) {
    if (color == clNone) {
        return QColor(Qt::transparent);
    }
    if (IsSystemColor(color)) {
        const QPalette palette = QGuiApplication::palette();
        switch (SystemColorIndex(color)) {
            case COLOR_BTNFACE:
                return palette.color(QPalette::Active, QPalette::Button);
            case COLOR_WINDOWTEXT:
                return palette.color(QPalette::Active, QPalette::WindowText);
            case COLOR_INFOBK:
                // The window lays its texts on this colour in fixed colours (red, black), as
                // on the lime and yellow beside it: a dark theme's tool-tip colour would leave
                // them unreadable, so it is the light tool-tip yellow whatever the theme.
                return QColor(255, 255, 220);
            case COLOR_BACKGROUND:
                // Linux desktops have no palette role for the desktop behind the windows:
                // a calm desktop blue stands in.
                return QColor(0x3A, 0x6E, 0xA5);
            default:
                return palette.color(QPalette::Active, QPalette::Window);
        }
    }
    const auto bits = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

// Alpha is dropped: the transparent colour made from clNone comes back as black, not as clNone.
TColor FromQColor(const QColor& color) {
    return RGBColor(color.red(), color.green(), color.blue());
}

void InstallFontSubstitutions() {
    const struct {
        const char* family;
        QStringList replacements;
    } table[] = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Tahoma", {"Liberation Sans", "DejaVu Sans"}},
        {"Gill Sans MT", {"Liberation Sans", "DejaVu Sans"}},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}},
        {"Lucida Bright", {"DejaVu Serif", "Liberation Serif"}},
    };
    for (const auto& row : table) {
        QFont::insertSubstitutions(QString::fromLatin1(row.family), row.replacements);
    }
}

QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont PointFont(const QString& family, int points, bool bold) {
    QFont font(family);
    // Qt refuses a point size of zero or less, so 8 stands in.
    font.setPointSize(points > 0 ? points : 8);
    font.setBold(bold);
    return font;
}

}  // namespace veltrac
