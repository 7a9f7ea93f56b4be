#pragma once

#include <QFrame>

class QPushButton;

namespace veltrac {

class TDueList;

// The panel of due notes that the checks bring over the pages: a heading, the list and the
// button that closes the panel.
class TDueListPanel : public QFrame {
    Q_OBJECT
public:
    explicit TDueListPanel(QWidget* parent = nullptr);

    TDueList* ListBox1;
    QPushButton* SBtFermerliste;
};

}  // namespace veltrac
