#pragma once

#include "ui/LazyPage.h"

namespace veltrac {

class TClickableLabel;

// The contact address behind the information page's mail link.
inline constexpr const char* kAdresseContact = "contact@veltrac.example";

// Page 9, information about the program, with the mail link. Made when first shown
// (TLazyPage).
class TInfoPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TInfoPage(QWidget* parent = nullptr);

    TClickableLabel* Mailto = nullptr;  // null until the page is made

protected:
    void MakeControls() override;
};

}  // namespace veltrac
