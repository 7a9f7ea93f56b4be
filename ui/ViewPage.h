#pragma once

#include "ui/LazyPage.h"

class QPlainTextEdit;

namespace veltrac {

// Page 12: every note together, read-only. Made when first needed (TLazyPage).
class TViewPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TViewPage(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1 = nullptr;  // null until the page is made

protected:
    void MakeControls() override;
};

}  // namespace veltrac
