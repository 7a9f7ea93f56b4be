#pragma once

#include <cstdint>

namespace veltrac {

// A 32-bit colour: 0x00BBGGRR for an ordinary colour; a system colour has the top bit set
// and the system colour's index in the low byte. Stored as a signed decimal, so system
// colours are negative.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}

constexpr bool IsSystemColor(TColor c) {
    return c < 0;
}

constexpr int SystemColorIndex(TColor c) {
    return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu);
}

constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

// System colour indexes.
enum TSystemColorIndex : int {
    COLOR_BACKGROUND = 1,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 15,
    COLOR_INFOBK = 24,
};

inline constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
inline constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

inline constexpr TColor clWhite = RGBColor(255, 255, 255);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clLime = RGBColor(0, 255, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clYellow = RGBColor(255, 255, 0);
inline constexpr TColor clAqua = RGBColor(0, 255, 255);
inline constexpr TColor clTeal = RGBColor(0, 128, 128);
inline constexpr TColor clNavy = RGBColor(0, 0, 128);
inline constexpr TColor clNone = 0x1FFFFFFF;

static_assert(clBtnFace == -2147483633);
static_assert(clWindowText == -2147483640);

}  // namespace veltrac
