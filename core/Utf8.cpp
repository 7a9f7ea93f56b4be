/*
 * Decodes one UTF-8 character: the lead byte fixes the length, the first payload bits and the
 * smallest value that length may carry, then continuation bytes are folded in and the total is
 * range-checked.
 */
#include "core/Utf8.h"

namespace veltrac {

TUtf8Char DecodeUtf8(std::string_view text, std::size_t pos) {
    constexpr TUtf8Char kMalformed{kReplacementCharacter, 1};
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kMalformed;
    }
    if (length > text.size() - pos) {
        return kMalformed;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80) {
            return kMalformed;
        }
        // Six bits per continuation byte: C3 A9 starts at 0x03 and becomes 0x03 << 6 | 0x29 =
        // 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // E0 80 80 passes the byte checks but yields 0, below its minimum of 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kMalformed;
    }
    return {value, length};
}

}  // namespace veltrac
