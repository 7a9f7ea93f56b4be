#include "dateedit/model/DateButtonGeometry.h"

namespace veltrac {

TRect DateButtonRect(int editWidth, int editHeight) {
    const int height = editHeight - 3;
    // 0.15 x width = 3 x width / 20, kept in integers so that halves are exact.
    const int tenths = 3 * editWidth;
    int width;
    if (tenths >= 20 * height) {
        width = height;
    } else {
        const int q = tenths / 20;
        const int r = tenths % 20;
        width = 2 * r > 20 || (2 * r == 20 && q % 2 != 0) ? q + 1 : q;
    }
    const int left = editWidth - width - 3;
    return {left, 0, left + width, height};
}

}  // namespace veltrac
