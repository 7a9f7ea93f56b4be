#include "platform/DevicePixelAccessibility.h"

#include <qpa/qplatformscreen.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace veltrac {

namespace {

// ---- places -------------------------------------------------------------------------------

// The screen whose scale applies to what an interface shows: its window's, else the one at
// `where`. Qt keeps a screen's top left where the window system has it and scales what lies on
// it. On Wayland, where a client knows no place on the screen, Qt keeps each window at its
// screen's top left: what is told there is the window's own place and the offsets in it.
const QScreen* ScreenOf(const QAccessibleInterface& face, QPoint where) {
    if (const QWindow* window = face.window(); window != nullptr && window->screen() != nullptr) {
        return window->screen();
    }
    if (const QScreen* screen = QGuiApplication::screenAt(where)) {
        return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The toolkit's own scale factor on a screen: its device pixel ratio less the part the window
// system itself asks for (a Wayland output's buffer scale; always 1 on the X server). The
// window system counts its pixels, and places its windows, in the toolkit's pixels times this.
qreal ToolkitFactor(const QScreen& screen) {
    const QPlatformScreen* platform = screen.handle();
    const qreal own = platform != nullptr ? platform->devicePixelRatio() : 1.0;
    return own > 0 ? screen.devicePixelRatio() / own : screen.devicePixelRatio();
}

int ToDevice(int value, int origin, qreal factor) {
    return origin + qRound((value - origin) * factor);
}

// The device pixel's toolkit pixel: the one that covers it.
int FromDevice(int value, int origin, qreal factor) {
    return origin + static_cast<int>(std::floor((value - origin) / factor));
}

// Place and size each rounded, as Qt maps its windows to the X server's pixels.
QRect ToDevice(const QRect& rect, const QScreen* screen) {
    if (rect.isNull() || screen == nullptr) {
        return rect;
    }
    const qreal factor = ToolkitFactor(*screen);
    const QPoint origin = screen->geometry().topLeft();
    return {ToDevice(rect.x(), origin.x(), factor), ToDevice(rect.y(), origin.y(), factor),
            qRound(rect.width() * factor), qRound(rect.height() * factor)};
}

QPoint ToDevice(QPoint point, const QScreen* screen) {
    if (screen == nullptr) {
        return point;
    }
    const qreal factor = ToolkitFactor(*screen);
    const QPoint origin = screen->geometry().topLeft();
    return {ToDevice(point.x(), origin.x(), factor), ToDevice(point.y(), origin.y(), factor)};
}

QPoint FromDevice(QPoint point, const QScreen* screen) {
    if (screen == nullptr) {
        return point;
    }
    const qreal factor = ToolkitFactor(*screen);
    const QPoint origin = screen->geometry().topLeft();
    return {FromDevice(point.x(), origin.x(), factor), FromDevice(point.y(), origin.y(), factor)};
}

// ---- the wrappers ---------------------------------------------------------------------------

class TDevicePixelInterface;

QAccessibleInterface* Wrap(QAccessibleInterface* inner);

QList<QAccessibleInterface*> Wrap(QList<QAccessibleInterface*> inners) {
    for (QAccessibleInterface*& face : inners) {
        face = Wrap(face);
    }
    return inners;
}

// What a wrapper's caller passes in is handed on as the interface it wraps: Qt's own
// interfaces find their children by what they are.
const QAccessibleInterface* Unwrap(const QAccessibleInterface* face);

// Wrappers of interfaces that no object's end takes away (list rows, tabs, calendar days),
// by the id of the interface wrapped. Their owners delete those interfaces as they see fit;
// wrappers left with nothing are deleted once the event loop runs again.
std::unordered_map<QAccessible::Id, QAccessible::Id>& Unowned() {
    static std::unordered_map<QAccessible::Id, QAccessible::Id> wrappers;
    return wrappers;
}

bool sweepPending = false;

void Sweep() {
    sweepPending = false;
    std::vector<QAccessible::Id> orphans;
    for (const auto& [inner, wrapper] : Unowned()) {
        if (QAccessible::accessibleInterface(inner) == nullptr) {
            orphans.push_back(wrapper);
        }
    }
    for (QAccessible::Id wrapper : orphans) {
        QAccessible::deleteAccessibleInterface(wrapper);
    }
}

// Later, not at once: the bridge may still hold an interface while it answers a call.
void ScheduleSweep() {
    if (sweepPending || QCoreApplication::instance() == nullptr ||
        QCoreApplication::closingDown()) {
        return;
    }
    sweepPending = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &Sweep, Qt::QueuedConnection);
}

class TDevicePixelInterface : public QAccessibleInterface {
public:
    TDevicePixelInterface(QAccessible::Id inner, bool unowned)
        : inner_(inner),
          object_(QAccessible::accessibleInterface(inner)->object()),
          unowned_(unowned),
          text_(*this),
          table_(*this),
          cell_(*this),
          image_(*this) {}

    ~TDevicePixelInterface() override {
        auto& unowned = Unowned();
        if (const auto found = unowned.find(inner_);
            unowned_ && found != unowned.end() &&
            QAccessible::accessibleInterface(found->second) == nullptr) {
            unowned.erase(found);
        }
        if (!unowned_) {
            // The interfaces its own made for their rows or tabs may have gone with it.
            ScheduleSweep();
        }
    }

    TDevicePixelInterface(const TDevicePixelInterface&) = delete;
    TDevicePixelInterface& operator=(const TDevicePixelInterface&) = delete;

    // The interface wrapped, or null once its owner deleted it.
    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(inner_); }

    bool isValid() const override {
        const QAccessibleInterface* inner = Inner();
        return inner != nullptr && inner->isValid();
    }
    QObject* object() const override { return object_; }
    QWindow* window() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        const QAccessibleInterface* inner = Inner();
        auto related = inner ? inner->relations(match)
                             : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
        for (auto& pair : related) {
            pair.first = Wrap(pair.first);
        }
        return related;
    }
    QAccessibleInterface* focusChild() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? Wrap(inner->focusChild()) : nullptr;
    }

    // The child at a point of the screen. Qt's interfaces mostly look for it among their
    // children's places, which now come in device pixels: the first child that lies there is
    // the one, as with Qt's own; else what the wrapped interface finds (a list's row under the
    // point), if it lies there.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QAccessibleInterface* inner = Inner();
        if (inner == nullptr) {
            return nullptr;
        }
        const QPoint point(x, y);
        const int count = inner->childCount();
        for (int index = 0; index < count; ++index) {
            QAccessibleInterface* candidate = child(index);
            if (candidate != nullptr && candidate->isValid() && !candidate->state().invisible &&
                candidate->rect().contains(point)) {
                return candidate;
            }
        }
        const QPoint toolkit = FromDevice(point, ScreenOf(*inner, point));
        QAccessibleInterface* found = Wrap(inner->childAt(toolkit.x(), toolkit.y()));
        return found != nullptr && found->rect().contains(point) ? found : nullptr;
    }

    QAccessibleInterface* parent() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? Wrap(inner->parent()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? Wrap(inner->child(index)) : nullptr;
    }
    int childCount() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->childCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleInterface* inner = Inner();
        return inner && child ? inner->indexOfChild(Unwrap(child)) : -1;
    }
    QString text(QAccessible::Text t) const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (QAccessibleInterface* inner = Inner()) {
            inner->setText(t, text);
        }
    }
    QRect rect() const override {
        const QAccessibleInterface* inner = Inner();
        if (inner == nullptr) {
            return {};
        }
        const QRect rect = inner->rect();
        return ToDevice(rect, ScreenOf(*inner, rect.center()));
    }
    QAccessible::Role role() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        const QAccessibleInterface* inner = Inner();
        if (inner == nullptr) {
            QAccessible::State gone;
            gone.invisible = true;
            return gone;
        }
        return inner->state();
    }
    QColor foregroundColor() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        const QAccessibleInterface* inner = Inner();
        return inner ? inner->backgroundColor() : QColor();
    }
    void virtual_hook(int id, void* data) override {
        if (QAccessibleInterface* inner = Inner()) {
            inner->virtual_hook(id, data);
        }
    }

    // The parts that give places or interfaces are wrapped too; the others (actions, values,
    // editing) are the wrapped interface's own.
    void* interface_cast(QAccessible::InterfaceType type) override {
        QAccessibleInterface* inner = Inner();
        if (inner == nullptr) {
            return nullptr;
        }
        void* own = inner->interface_cast(type);
        if (own == nullptr) {
            return nullptr;
        }
        switch (type) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(&text_);
            case QAccessible::TableInterface:
                return static_cast<QAccessibleTableInterface*>(&table_);
            case QAccessible::TableCellInterface:
                return static_cast<QAccessibleTableCellInterface*>(&cell_);
            case QAccessible::ImageInterface:
                return static_cast<QAccessibleImageInterface*>(&image_);
            default:
                return own;
        }
    }

    const QScreen* Screen(QPoint where) const {
        const QAccessibleInterface* inner = Inner();
        return inner ? ScreenOf(*inner, where) : nullptr;
    }

private:
    // Text: the characters' places, and the offset at a point.
    class TText : public QAccessibleTextInterface {
    public:
        explicit TText(TDevicePixelInterface& owner) : owner_(owner) {}

        void selection(int index, int* start, int* end) const override {
            *start = *end = 0;
            if (auto* t = Own()) {
                t->selection(index, start, end);
            }
        }
        int selectionCount() const override { return Own() ? Own()->selectionCount() : 0; }
        void addSelection(int start, int end) override {
            if (auto* t = Own()) {
                t->addSelection(start, end);
            }
        }
        void removeSelection(int index) override {
            if (auto* t = Own()) {
                t->removeSelection(index);
            }
        }
        void setSelection(int index, int start, int end) override {
            if (auto* t = Own()) {
                t->setSelection(index, start, end);
            }
        }
        int cursorPosition() const override { return Own() ? Own()->cursorPosition() : 0; }
        void setCursorPosition(int position) override {
            if (auto* t = Own()) {
                t->setCursorPosition(position);
            }
        }
        QString text(int start, int end) const override {
            return Own() ? Own()->text(start, end) : QString();
        }
        QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                 int* end) const override {
            *start = *end = -1;
            return Own() ? Own()->textBeforeOffset(offset, boundary, start, end) : QString();
        }
        QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                int* end) const override {
            *start = *end = -1;
            return Own() ? Own()->textAfterOffset(offset, boundary, start, end) : QString();
        }
        QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
            *start = *end = -1;
            return Own() ? Own()->textAtOffset(offset, boundary, start, end) : QString();
        }
        int characterCount() const override { return Own() ? Own()->characterCount() : 0; }
        QRect characterRect(int offset) const override {
            if (auto* t = Own()) {
                const QRect rect = t->characterRect(offset);
                return ToDevice(rect, owner_.Screen(rect.center()));
            }
            return {};
        }
        int offsetAtPoint(const QPoint& point) const override {
            auto* t = Own();
            return t ? t->offsetAtPoint(FromDevice(point, owner_.Screen(point))) : -1;
        }
        void scrollToSubstring(int start, int end) override {
            if (auto* t = Own()) {
                t->scrollToSubstring(start, end);
            }
        }
        QString attributes(int offset, int* start, int* end) const override {
            *start = *end = offset;
            return Own() ? Own()->attributes(offset, start, end) : QString();
        }

    private:
        QAccessibleTextInterface* Own() const {
            QAccessibleInterface* inner = owner_.Inner();
            return inner ? inner->textInterface() : nullptr;
        }
        TDevicePixelInterface& owner_;
    };

    // Tables: their cells as the bus hands them out.
    class TTable : public QAccessibleTableInterface {
    public:
        explicit TTable(TDevicePixelInterface& owner) : owner_(owner) {}

        QAccessibleInterface* caption() const override {
            return Own() ? Wrap(Own()->caption()) : nullptr;
        }
        QAccessibleInterface* summary() const override {
            return Own() ? Wrap(Own()->summary()) : nullptr;
        }
        QAccessibleInterface* cellAt(int row, int column) const override {
            return Own() ? Wrap(Own()->cellAt(row, column)) : nullptr;
        }
        int selectedCellCount() const override { return Own() ? Own()->selectedCellCount() : 0; }
        QList<QAccessibleInterface*> selectedCells() const override {
            return Own() ? Wrap(Own()->selectedCells()) : QList<QAccessibleInterface*>();
        }
        QString columnDescription(int column) const override {
            return Own() ? Own()->columnDescription(column) : QString();
        }
        QString rowDescription(int row) const override {
            return Own() ? Own()->rowDescription(row) : QString();
        }
        int selectedColumnCount() const override {
            return Own() ? Own()->selectedColumnCount() : 0;
        }
        int selectedRowCount() const override { return Own() ? Own()->selectedRowCount() : 0; }
        int columnCount() const override { return Own() ? Own()->columnCount() : 0; }
        int rowCount() const override { return Own() ? Own()->rowCount() : 0; }
        QList<int> selectedColumns() const override {
            return Own() ? Own()->selectedColumns() : QList<int>();
        }
        QList<int> selectedRows() const override {
            return Own() ? Own()->selectedRows() : QList<int>();
        }
        bool isColumnSelected(int column) const override {
            return Own() && Own()->isColumnSelected(column);
        }
        bool isRowSelected(int row) const override { return Own() && Own()->isRowSelected(row); }
        bool selectRow(int row) override { return Own() && Own()->selectRow(row); }
        bool selectColumn(int column) override { return Own() && Own()->selectColumn(column); }
        bool unselectRow(int row) override { return Own() && Own()->unselectRow(row); }
        bool unselectColumn(int column) override { return Own() && Own()->unselectColumn(column); }
        void modelChange(QAccessibleTableModelChangeEvent* event) override {
            if (auto* t = Own()) {
                t->modelChange(event);
            }
        }

    private:
        QAccessibleTableInterface* Own() const {
            QAccessibleInterface* inner = owner_.Inner();
            return inner ? inner->tableInterface() : nullptr;
        }
        TDevicePixelInterface& owner_;
    };

    class TCell : public QAccessibleTableCellInterface {
    public:
        explicit TCell(TDevicePixelInterface& owner) : owner_(owner) {}

        bool isSelected() const override { return Own() && Own()->isSelected(); }
        QList<QAccessibleInterface*> columnHeaderCells() const override {
            return Own() ? Wrap(Own()->columnHeaderCells()) : QList<QAccessibleInterface*>();
        }
        QList<QAccessibleInterface*> rowHeaderCells() const override {
            return Own() ? Wrap(Own()->rowHeaderCells()) : QList<QAccessibleInterface*>();
        }
        int columnIndex() const override { return Own() ? Own()->columnIndex() : -1; }
        int rowIndex() const override { return Own() ? Own()->rowIndex() : -1; }
        int columnExtent() const override { return Own() ? Own()->columnExtent() : 0; }
        int rowExtent() const override { return Own() ? Own()->rowExtent() : 0; }
        QAccessibleInterface* table() const override {
            return Own() ? Wrap(Own()->table()) : nullptr;
        }

    private:
        QAccessibleTableCellInterface* Own() const {
            QAccessibleInterface* inner = owner_.Inner();
            return inner ? inner->tableCellInterface() : nullptr;
        }
        TDevicePixelInterface& owner_;
    };

    class TImage : public QAccessibleImageInterface {
    public:
        explicit TImage(TDevicePixelInterface& owner) : owner_(owner) {}

        QString imageDescription() const override {
            return Own() ? Own()->imageDescription() : QString();
        }
        QSize imageSize() const override {
            if (auto* i = Own()) {
                const QPoint place = i->imagePosition();
                return ToDevice(QRect(place, i->imageSize()), owner_.Screen(place)).size();
            }
            return {};
        }
        QPoint imagePosition() const override {
            if (auto* i = Own()) {
                const QPoint place = i->imagePosition();
                return ToDevice(place, owner_.Screen(place));
            }
            return {};
        }

    private:
        QAccessibleImageInterface* Own() const {
            QAccessibleInterface* inner = owner_.Inner();
            return inner ? inner->imageInterface() : nullptr;
        }
        TDevicePixelInterface& owner_;
    };

    QAccessible::Id inner_;
    QPointer<QObject> object_;
    bool unowned_;
    TText text_;
    TTable table_;
    TCell cell_;
    TImage image_;
};

const QAccessibleInterface* Unwrap(const QAccessibleInterface* face) {
    if (const auto* wrapper = dynamic_cast<const TDevicePixelInterface*>(face)) {
        return wrapper->Inner();
    }
    return face;
}

QAccessibleInterface* Wrap(QAccessibleInterface* inner) {
    if (inner == nullptr || dynamic_cast<TDevicePixelInterface*>(inner) != nullptr) {
        return inner;
    }
    if (QObject* object = inner->object()) {
        // An object's interface is the one the cache hands out for it, wrapped by the factory.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        if (dynamic_cast<TDevicePixelInterface*>(face) != nullptr) {
            return face;
        }
        if (face != inner) {
            return inner;  // made before the wrapping was installed
        }
        // Registered for its object by its owner, not made by a factory (a menu's entries):
        // wrapped below, the wrapper then is what the cache hands out for the object.
    }
    const QAccessible::Id innerId = QAccessible::uniqueId(inner);
    auto& unowned = Unowned();
    if (const auto found = unowned.find(innerId); found != unowned.end()) {
        if (QAccessibleInterface* wrapper = QAccessible::accessibleInterface(found->second)) {
            return wrapper;
        }
        unowned.erase(found);
    }
    auto* wrapper = new TDevicePixelInterface(innerId, true);
    unowned[innerId] = QAccessible::registerAccessibleInterface(wrapper);
    ScheduleSweep();
    return wrapper;
}

// The objects whose interface is being made, while the other factories make the one to wrap.
std::vector<QObject*>& BeingWrapped() {
    static std::vector<QObject*> objects;
    return objects;
}

// Asked first for every object: it has the other factories (and Qt's fallbacks) make the
// interface, through the same query, and hands that out wrapped. The cache keeps both, the
// wrapper as the object's, and deletes both when the object goes.
QAccessibleInterface* DevicePixelFactory(const QString&, QObject* object) {
    auto& beingWrapped = BeingWrapped();
    if (object == nullptr ||
        std::find(beingWrapped.begin(), beingWrapped.end(), object) != beingWrapped.end()) {
        return nullptr;
    }
    beingWrapped.push_back(object);
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    beingWrapped.pop_back();
    if (inner == nullptr || dynamic_cast<TDevicePixelInterface*>(inner) != nullptr) {
        return nullptr;
    }
    return new TDevicePixelInterface(QAccessible::uniqueId(inner), false);
}

}  // namespace

bool AccessibilityNeedsDevicePixels() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return false;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return !qFuzzyCompare(ToolkitFactor(*screen), 1.0);
    });
}

void InstallDevicePixelAccessibility() {
    QAccessible::installFactory(DevicePixelFactory);
}

}  // namespace veltrac
