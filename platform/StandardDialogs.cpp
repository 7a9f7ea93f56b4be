/*
 * Runs the colour and font dialogs as modal dialogs on the stack and returns what the user
 * confirmed. Cancelling or closing a dialog gives nullopt, so the caller keeps its old value. The
 * font dialog is put together here: Qt's font chooser sits as a plain widget above a list of
 * sixteen colours and one pair of buttons, and both choices are read back together.
 */
#include "platform/StandardDialogs.h"

#include "core/Color.h"
#include "platform/Appearance.h"
#include "platform/DialogPlacement.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace veltrac {

std::optional<QColor> TQtStandardDialogs::ChooseColor(const QColor& initial, QWidget* parent) {
    QColorDialog dialog(initial, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    CentreOnOwnerWhenShown(dialog);
    dialog.setWindowTitle(QStringLiteral("Couleur"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.currentColor();
}

namespace {

// The sixteen basic colours a font's colour is picked from.
struct NamedColor {
    const char* name;
    TColor color;
};
constexpr NamedColor kFontColors[] = {
    {"Noir", RGBColor(0, 0, 0)},          {"Bordeaux", RGBColor(128, 0, 0)},
    {"Vert", RGBColor(0, 128, 0)},        {"Olive", RGBColor(128, 128, 0)},
    {"Bleu marine", RGBColor(0, 0, 128)}, {"Violet", RGBColor(128, 0, 128)},
    {"Sarcelle", RGBColor(0, 128, 128)},  {"Gris", RGBColor(128, 128, 128)},
    {"Argent", RGBColor(192, 192, 192)},  {"Rouge", RGBColor(255, 0, 0)},
    {"Citron vert", RGBColor(0, 255, 0)}, {"Jaune", RGBColor(255, 255, 0)},
    {"Bleu", RGBColor(0, 0, 255)},        {"Fuchsia", RGBColor(255, 0, 255)},
    {"Aqua", RGBColor(0, 255, 255)},      {"Blanc", RGBColor(255, 255, 255)},
};

}  // namespace

std::optional<TFontChoice> TQtStandardDialogs::ChooseFont(const TFontChoice& initial,
                                                          QWidget* parent) {
    // The desktop's font dialog has no colour: it is set in a dialog of our own around it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    CentreOnOwnerWhenShown(dialog);
    dialog.setWindowTitle(QStringLiteral("Police"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* fonts = new QFontDialog(initial.font, &dialog);
    fonts->setObjectName(QStringLiteral("FontDialog1Fonts"));
    // A QFontDialog is a window by default; as a plain widget it stays inside the layout. Its own
    // buttons are left out because the outer dialog has them, and a native dialog could not be
    // embedded.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    layout->addWidget(fonts);

    auto* form = new QFormLayout;
    auto* colors = new QComboBox(&dialog);
    colors->setObjectName(QStringLiteral("FontDialog1Color"));
    // The first entry, Noir, stays selected when the initial colour is none of the sixteen. A
    // colour equal to the fifth entry selects index 4.
    int current = 0;
    for (int i = 0; i < static_cast<int>(std::size(kFontColors)); ++i) {
        const QColor c = ToQColor(kFontColors[i].color);
        QPixmap swatch(16, 16);
        swatch.fill(c);
        // The QColor goes along as the item's data, so the result does not depend on the shown
        // name.
        colors->addItem(QIcon(swatch), QString::fromUtf8(kFontColors[i].name), c);
        if (c == initial.color) {
            current = i;
        }
    }
    colors->setCurrentIndex(current);
    form->addRow(QStringLiteral("&Couleur :"), colors);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("FontDialog1Buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Both widgets belong to the dialog and go with it on return, so their values are copied out
    // here.
    return TFontChoice{fonts->currentFont(), colors->currentData().value<QColor>()};
}

}  // namespace veltrac
