#pragma once

#include "dateedit/model/CalendarGeometry.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace veltrac {

struct TRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const TRgb&) const = default;
};

inline constexpr TRgb kBlack{0, 0, 0};
inline constexpr TRgb kWhite{255, 255, 255};
inline constexpr TRgb kGrey{128, 128, 128};
inline constexpr TRgb kSilver{192, 192, 192};

// The operations of a drawing surface that keeps a current pen (1 pixel wide), a solid brush
// and a font whose face is fixed and whose weight changes. A surface starts with a black
// pen, a silver brush and a normal font.
struct TSetPen {
    TRgb color;
    bool operator==(const TSetPen&) const = default;
};
struct TSetBrush {
    TRgb color;
    bool operator==(const TSetBrush&) const = default;
};
struct TSetFont {
    bool bold = false;
    bool operator==(const TSetFont&) const = default;
};
// Outline in the pen along the inner edge, inside filled with the brush.
struct TDrawRectangle {
    TRect rect;
    bool operator==(const TDrawRectangle&) const = default;
};
// Filled with the brush, no outline.
struct TFillRect {
    TRect rect;
    bool operator==(const TFillRect&) const = default;
};
// Segments from point to point in the pen; the last point is not drawn.
struct TPolyline {
    std::vector<TPoint> points;
    bool operator==(const TPolyline&) const = default;
};
// Outline in the pen, inside filled with the brush.
struct TPolygon {
    std::vector<TPoint> points;
    bool operator==(const TPolygon&) const = default;
};
enum class TVAlign { Top, Center };
// One line of text centred horizontally in the rectangle; opaque text fills its character
// cells with the brush colour.
struct TDrawText {
    TRect rect;
    std::string text;  // UTF-8
    TVAlign valign = TVAlign::Center;
    bool opaque = true;
    bool operator==(const TDrawText&) const = default;
};
// The whole window must be painted again, now.
struct TRepaint {
    bool operator==(const TRepaint&) const = default;
};

using TDrawOp = std::variant<TSetPen, TSetBrush, TSetFont, TDrawRectangle, TFillRect, TPolyline,
                             TPolygon, TDrawText, TRepaint>;
using TDrawOps = std::vector<TDrawOp>;

// One line per operation, for diagnostics and comparisons.
std::string DescribeDrawOp(const TDrawOp& op);
std::string DescribeDrawOps(const TDrawOps& ops);

}  // namespace veltrac
