#include "print/model/Utf8Chars.h"

#include "core/Utf8.h"

namespace veltrac {
namespace {

// Marks drawn on the preceding letter, and the joiners and selectors that bind to it.
bool BindsToPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D;
}

}  // namespace

std::vector<std::size_t> CharacterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    std::size_t pos = 0;
    bool afterJoiner = false;
    while (pos < text.size()) {
        const TUtf8Char cp = DecodeUtf8(text, pos);
        pos += cp.length;
        if (!ends.empty() && (afterJoiner || BindsToPrevious(cp.value))) {
            ends.back() = pos;
        } else {
            ends.push_back(pos);
        }
        afterJoiner = cp.value == 0x200D;
    }
    return ends;
}

}  // namespace veltrac
