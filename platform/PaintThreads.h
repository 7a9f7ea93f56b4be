#pragma once

namespace veltrac {

// Qt paints a fill of more than about a hundred spans (an antialiased frame line is one span a
// row) in pieces on its global thread pool, which starts one thread per piece, up to the
// machine's cores. The window's fills are small: one helper thread does the pieces, in turn,
// with the same pixels, and a start makes no more threads (and their stacks and heaps) than
// that. Called once the application object exists.
void KeepPaintingToOneHelperThread();

}  // namespace veltrac
