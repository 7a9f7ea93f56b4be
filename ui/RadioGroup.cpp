#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QRegion>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace veltrac {

namespace {

// An entry answers a click anywhere on its row, not only on its circle and caption: an
// empty caption would otherwise leave almost nothing to click.
class TRadioItem final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // The circle is drawn black on white whatever the group's caption colour (white on
    // teal): the caption's colour would otherwise make the dot of the chosen entry white on
    // white. The entry's text keeps the group's colour.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        painter.drawControl(QStyle::CE_RadioButton, option);
    }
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

void TRadioGroup::paintEvent(QPaintEvent*) {
    // The caption as the style draws it, over an etched frame of plain lines: the style's own
    // frame shades the inside, which would not be the group's colour.
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(label.adjusted(-2, 0, 2, 0)));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(Qt::white);
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.restore();
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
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

}  // namespace veltrac
