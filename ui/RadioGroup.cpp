#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace veltrac::ui {

namespace {

// An entry answers a click anywhere on its row, not only on its circle and caption: an
// empty caption would otherwise leave almost nothing to click.
class TRadioItem final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TRadioGroup::TRadioGroup(const QString& objectName, const QString& caption,
                         const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), columns_(std::max(1, columns)) {
    setObjectName(objectName);
    group_->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new TRadioItem(items[i], this);
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName).arg(i));
        group_->addButton(button, i);
        buttons_.append(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != index_) {
            index_ = id;
            emit Click();
        }
    });
    Arrange();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= buttons_.size()) {
        if (index_ < 0) {
            return;
        }
        // An exclusive group cannot be emptied by unchecking: lift the rule for a moment.
        group_->setExclusive(false);
        buttons_[index_]->setChecked(false);
        group_->setExclusive(true);
        index_ = -1;
        emit Click();
        return;
    }
    buttons_[index]->setChecked(true);
}

void TRadioGroup::SetItemText(int index, const QString& text) {
    buttons_.at(index)->setText(text);
}

QString TRadioGroup::ItemText(int index) const {
    return buttons_.at(index)->text();
}

QRadioButton* TRadioGroup::Button(int index) const {
    return buttons_.at(index);
}

int TRadioGroup::Count() const {
    return static_cast<int>(buttons_.size());
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

void TRadioGroup::Arrange() {
    // Entries share the space below the caption evenly, column by column.
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) {
        return;
    }
    const int rows = (count + columns_ - 1) / columns_;
    const int top = fontMetrics().height() + 2;
    const int left = 8;
    const int columnWidth = (width() - left - 4) / columns_;
    const int rowHeight = std::max(1, (height() - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        buttons_[i]->setGeometry(left + column * columnWidth, top + row * rowHeight,
                                 columnWidth - 4,
                                 std::min(rowHeight, buttons_[i]->sizeHint().height() + 2));
    }
}

}  // namespace veltrac::ui
