/*
 * Draws a list whose rows are painted by a callback. The list owns the callback and its delegate
 * holds a pointer to it, so whatever SetDrawItem last stored is used at the next paint.
 * Double-clicks go through the base class before they are signalled.
 */
#include "ui/DueList.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace veltrac {

namespace {

class TOwnerDrawDelegate final : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(TDueList* list, const TDueList::DrawItem* draw)
        : QStyledItemDelegate(list), list_(list), draw_(draw) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The callback may change pen, font or clipping; save and restore keep that from leaking
        // into the next row.
        painter->save();
        if (*draw_) {
            (*draw_)(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
        }
        painter->restore();
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(list_);
            focus.rect = option.rect;
            list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, list_);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Reads no item data, in keeping with the uniform sizes the list asks for.
        return QSize(option.rect.width(), TDueList::kRowHeight);
    }

private:
    TDueList* list_;
    const TDueList::DrawItem* draw_;
};

}  // namespace

TDueList::TDueList(QWidget* parent) : QListWidget(parent) {
    // The list does not own a delegate set this way; being its child is what gets it deleted.
    setItemDelegate(new TOwnerDrawDelegate(this, &draw_));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDueList::SetDrawItem(DrawItem draw) {
    draw_ = std::move(draw);
}

void TDueList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

}  // namespace veltrac
