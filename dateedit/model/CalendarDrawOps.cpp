/*
 * Turns drawing operations into plain text, one line for each, so that two lists can be compared
 * or logged. A whole list goes through the single-operation form, which lets std::visit pick the
 * matching overload; colours, rectangles and point lists have helpers of their own.
 */
#include "dateedit/model/CalendarDrawOps.h"

namespace veltrac {

namespace {

// The four named constants give a word, other colours their decimal parts: {255, 128, 0} becomes
// "255,128,0".
std::string Color(const TRgb& c) {
    if (c == kBlack) {
        return "black";
    }
    if (c == kWhite) {
        return "white";
    }
    if (c == kGrey) {
        return "grey";
    }
    if (c == kSilver) {
        return "silver";
    }
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::string Rect(const TRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

std::string Points(const std::vector<TPoint>& points) {
    std::string out;
    for (const TPoint& p : points) {
        out += (out.empty() ? "" : " ") + std::string("(") + std::to_string(p.x) + "," +
               std::to_string(p.y) + ")";
    }
    return out;
}

// Needs an overload for each alternative of TDrawOp: std::visit does not compile when one is left
// without a match.
struct TDescriber {
    std::string operator()(const TSetPen& o) const { return "pen " + Color(o.color); }
    std::string operator()(const TSetBrush& o) const { return "brush " + Color(o.color); }
    std::string operator()(const TSetFont& o) const { return o.bold ? "font bold" : "font normal"; }
    std::string operator()(const TDrawRectangle& o) const { return "rectangle " + Rect(o.rect); }
    std::string operator()(const TFillRect& o) const { return "fill " + Rect(o.rect); }
    std::string operator()(const TPolyline& o) const { return "line " + Points(o.points); }
    std::string operator()(const TPolygon& o) const { return "polygon " + Points(o.points); }
    std::string operator()(const TDrawText& o) const {
        return std::string("text ") + Rect(o.rect) +
               (o.valign == TVAlign::Top ? " top" : " centre") +
               (o.opaque ? " opaque" : " transparent") + " \"" + o.text + "\"";
    }
    std::string operator()(const TRepaint&) const { return "repaint"; }
};

}  // namespace

std::string DescribeDrawOp(const TDrawOp& op) {
    return std::visit(TDescriber{}, op);
}

// Each line ends in a newline, the last one too; an empty list gives an empty string.
std::string DescribeDrawOps(const TDrawOps& ops) {
    std::string out;
    for (const TDrawOp& op : ops) {
        out += DescribeDrawOp(op);
        out += '\n';
    }
    return out;
}

}  // namespace veltrac
