#pragma once

#include <QString>
#include <QStringList>

namespace veltrac {

// What the program knows of a notification area on the session bus, and whether the icon is
// held there. A watcher's word alone is not enough: Plasma's watcher outlives its panel and
// keeps saying a host is registered, and GNOME's drops items it cannot show while still
// saying so. What every host does, and a lone watcher never does, is read the icon's
// properties once the icon is registered: that read, by a connection that is still a host,
// is what says the icon is shown.
struct TStatusNotifierFacts {
    bool watcher = false;         // org.kde.StatusNotifierWatcher has an owner
    bool hostRegistered = false;  // the watcher says a host is registered
    int hostNames = 0;            // bus names of hosts owned now (…StatusNotifierHost-…)
    // A host name was owned since this watcher came: its hosts are known by their names. A
    // watcher whose hosts have none (one that is its own host) is taken at its word.
    bool hostNamesSeen = false;
    bool registered = false;  // the watcher answered the icon's registration
    bool listed = false;      // the watcher lists the icon among its items
    // Since the registration the icon was read by a connection that still owns a host's name
    // or the watcher's (a watcher that is its own host reads the items itself).
    bool readByHost = false;
    bool refused = false;  // the watcher refused the icon, or listed it and then no longer did
};

// A host is there to show an icon, and has not refused or dropped this one.
bool StatusNotifierHostThere(const TStatusNotifierFacts& facts);
// The icon is in a host that shows it: listed, and read by a host.
bool StatusNotifierHeld(const TStatusNotifierFacts& facts);

// Whether a host's bus name is one of the names that hosts own.
bool IsStatusNotifierHostName(const QString& name);

// Whether the watcher's list of items (each "busname/path" or "busname") holds the icon
// exported at the usual path on the connection named `service`.
bool ListsItem(const QStringList& items, const QString& service);

}  // namespace veltrac
