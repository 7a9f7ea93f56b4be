/*
 * Presents the strip and its shown tabs to assistive tools as a parent with children. The strip
 * creates a child on first request and keeps it registered until it is destroyed itself. A child
 * stores only its place among the shown tabs and asks the strip, at each query, which bar tab that
 * place now means. Hiding or showing a tab therefore needs no update here, but one child may stand
 * for different tabs over time.
 */
#include "ui/TabStripAccessibility.h"

#include "ui/PageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace veltrac {

namespace {

// Declared ahead because each tab points to its strip; the tab methods that use the strip are
// defined below, once its class is complete.
class TTabStrip;

// One shown tab; `index` counts the shown tabs (the shown ones come first in the strip).
class TTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TTab(TTabStrip* strip, int index) : strip_(strip), index_(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;
    // Without this cast a client would find no action interface, and the tab could not be pressed
    // through accessibility.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TTabStrip* strip_;
    int index_;
};

class TTabStrip : public QAccessibleWidget {
public:
    explicit TTabStrip(TCompactTabBar* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    // The tabs have no QObject whose end would release them, so their registrations are removed
    // here, while the strip they point to still exists.
    ~TTabStrip() override {
        for (QAccessible::Id id : tabs_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    TCompactTabBar* Bar() const { return static_cast<TCompactTabBar*>(widget()); }
    // The strip's tab of the shown tab `index`, or -1.
    int TabIndex(int index) const {
        int shown = 0;
        for (int i = 0; i < Bar()->count(); ++i) {
            if (Bar()->isTabVisible(i) && shown++ == index) {
                return i;
            }
        }
        return -1;
    }

    int childCount() const override {
        int shown = 0;
        for (int i = 0; i < Bar()->count(); ++i) {
            shown += Bar()->isTabVisible(i) ? 1 : 0;
        }
        return shown;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Entry k of tabs_ stands for shown tab k, so gaps are filled in order: asking first for
        // child 2 registers 0, 1 and 2. Later calls return the same objects.
        while (static_cast<int>(tabs_.size()) <= index) {
            tabs_.push_back(QAccessible::registerAccessibleInterface(
                new TTab(const_cast<TTabStrip*>(this), static_cast<int>(tabs_.size()))));
        }
        return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            if (QAccessible::accessibleInterface(tabs_[i]) == child) {
                // Entries are kept when tabs get hidden, so one past the present count is no
                // longer a child: with three made and two shown, the third gives -1.
                return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            // Both the point and the tab's rectangle are in screen coordinates.
            if (child(i)->rect().contains(x, y)) {
                return child(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < childCount(); ++i) {
            if (TabIndex(i) == Bar()->currentIndex()) {
                return child(i);
            }
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const int current = Bar()->currentIndex();
            // The strip is named after its current tab, and has no name while that tab is hidden
            // or there is none.
            return current >= 0 && Bar()->isTabVisible(current) ? Bar()->tabText(current)
                                                                : QString();
        }
        return QAccessibleWidget::text(t);
    }

private:
    mutable std::vector<QAccessible::Id> tabs_;
};

bool TTab::isValid() const {
    // A tab whose place is past the last shown one is invalid, but becomes valid again when enough
    // tabs are shown.
    return strip_->isValid() && strip_->TabIndex(index_) >= 0;
}

QWindow* TTab::window() const {
    return strip_->window();
}

QAccessibleInterface* TTab::parent() const {
    return strip_;
}

QString TTab::text(QAccessible::Text t) const {
    const int tab = strip_->TabIndex(index_);
    if (tab < 0) {
        return {};
    }
    // A due note's tab says why it is marked.
    switch (t) {
        case QAccessible::Name:
            return strip_->Bar()->tabText(tab);
        case QAccessible::Description:
            return strip_->Bar()->tabToolTip(tab);
        default:
            return {};
    }
}

QRect TTab::rect() const {
    const int tab = strip_->TabIndex(index_);
    if (tab < 0) {
        return {};
    }
    const QRect r = strip_->Bar()->tabRect(tab);
    return QRect(strip_->Bar()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State TTab::state() const {
    QAccessible::State s;
    const int tab = strip_->TabIndex(index_);
    TCompactTabBar* bar = strip_->Bar();
    s.focusable = true;
    s.selectable = true;
    // A missing tab and an empty bar's current index are both -1; the first test keeps them from
    // matching.
    s.selected = tab >= 0 && tab == bar->currentIndex();
    s.focused = s.selected && bar->hasFocus();
    s.disabled = tab < 0 || !bar->isTabEnabled(tab);
    s.invisible = tab < 0 || !bar->isVisible();
    return s;
}

void TTab::doAction(const QString& name) {
    const int tab = strip_->TabIndex(index_);
    // Pressing selects the tab as the current one; a place with no shown tab ignores it.
    if (name == pressAction() && tab >= 0) {
        strip_->Bar()->setCurrentIndex(tab);
    }
}

}  // namespace

QAccessibleInterface* NewTabStripInterface(TCompactTabBar* tabs) {
    return new TTabStrip(tabs);
}

}  // namespace veltrac
