#pragma once

#include <QWidget>

namespace veltrac::ui {

class TClickableLabel;

// The contact address behind the information page's mail link.
inline constexpr const char* kAdresseContact = "contact@veltrac.example";

// Page 9, information about the program, with the mail link.
class TInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit TInfoPage(QWidget* parent = nullptr);

    TClickableLabel* Mailto;
};

}  // namespace veltrac::ui
