#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace veltrac {

// A captioned group of radio buttons laid out in columns filled top to bottom, with one
// selected index (-1 for none). It acts on a change of selection only: choosing the entry
// already selected does nothing, and setting the index from the program signals like a
// user's choice.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The entries are named after the group: "RadioGroup1_0", "RadioGroup1_1"...
    TRadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
                int columns, QWidget* parent);

    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    void SetItemText(int index, const QString& text);
    QString ItemText(int index) const;
    QRadioButton* Button(int index) const;
    int Count() const;

signals:
    void Click();  // the selection changed

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Arrange();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int columns_;
    int index_ = -1;
};

}  // namespace veltrac
