#pragma once

class QWindow;

namespace veltrac {

class IDesktopShell;

// Has `shell` mark `dialog` as a modal dialog of its transient parent each time it is mapped:
// at its first exposure after each showing, when Qt has made its toplevel and has not yet
// drawn its first frame, so that the desktop places it as a dialog over its parent. The shell
// forgets it when it is hidden. A window without a transient parent is not marked. Once for a
// window: a second call is a no-op.
void MarkModalWhileMapped(QWindow& dialog, IDesktopShell& shell);

}  // namespace veltrac
