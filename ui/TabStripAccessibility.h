#pragma once

class QAccessibleInterface;

namespace veltrac {

class TCompactTabBar;

// The note tabs as a screen reader finds them: the shown tabs only, each named by its caption,
// the current one selected, its tooltip its description. The pages the toolbar opens have no tab on
// screen and none here.
QAccessibleInterface* NewTabStripInterface(TCompactTabBar* tabs);

}  // namespace veltrac
