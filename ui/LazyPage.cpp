#include "ui/LazyPage.h"

namespace veltrac {

void TLazyPage::Make() {
    if (made_) {
        return;
    }
    made_ = true;
    MakeControls();
    if (wire_) {
        wire_();
    }
    // Controls made once the page is on screen are shown as the page would have shown them;
    // those it hides stay hidden.
    if (isVisible()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
}

void TLazyPage::showEvent(QShowEvent* event) {
    Make();
    QWidget::showEvent(event);
}

}  // namespace veltrac
