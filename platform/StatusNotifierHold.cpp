/*
 * Decides from the gathered facts whether a tray host is there and whether it holds the icon, and
 * matches bus names and item entries for the code that gathers them.
 */
#include "platform/StatusNotifierHold.h"

namespace veltrac {

bool StatusNotifierHostThere(const TStatusNotifierFacts& facts) {
    const bool named = facts.hostNames > 0 || !facts.hostNamesSeen;
    return facts.watcher && facts.hostRegistered && named && !facts.refused;
}

bool StatusNotifierHeld(const TStatusNotifierFacts& facts) {
    return StatusNotifierHostThere(facts) && facts.registered && facts.listed && facts.readByHost;
}

bool IsStatusNotifierHostName(const QString& name) {
    return name.startsWith(QLatin1String("org.kde.StatusNotifierHost-")) ||
           name.startsWith(QLatin1String("org.freedesktop.StatusNotifierHost-"));
}

bool ListsItem(const QStringList& items, const QString& service) {
    // An empty name is a prefix of any entry and would match other programs' icons.
    if (service.isEmpty()) {
        return false;
    }
    // Past the equality test a matching entry is longer than the name, so the character after it
    // exists.
    for (const QString& item : items) {
        // ":1.4/StatusNotifierItem" holds the icon of ":1.4", not that of ":1.45".
        if (item == service || (item.startsWith(service) && !item.at(service.size()).isDigit() &&
                                item.at(service.size()) != u'.')) {
            return true;
        }
    }
    return false;
}

}  // namespace veltrac
