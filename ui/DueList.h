#pragma once

#include <QListWidget>
#include <functional>

namespace veltrac {

// The due-notes list: rows of a fixed height drawn by the window, and a double-click
// anywhere in it (on a row or below the rows) reported after the list has handled it.
class TDueList : public QListWidget {
    Q_OBJECT
public:
    using DrawItem =
        std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;

    static constexpr int kRowHeight = 23;

    explicit TDueList(QWidget* parent = nullptr);
    void SetDrawItem(DrawItem draw);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DrawItem draw_;
};

}  // namespace veltrac
