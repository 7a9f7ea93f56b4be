/*
 * Builds the options page in two stages and copies the note book's settings into it. The
 * constructor only names and colours the page; MakeControls creates the controls, and the two Show
 * methods use them without a null check, so they may run only after it. Nothing is written back to
 * the book here.
 */
#include "ui/ConfigurationPage.h"

#include "core/NoteBook.h"
#include "platform/Appearance.h"
#include "ui/CommonControls.h"
#include "ui/FlatButton.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/RadioGroup.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace veltrac {

TConfigurationPage::TConfigurationPage(QWidget* parent) : TLazyPage(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet8"));
}

void TConfigurationPage::MakeControls() {
    QStringList options;
    // The options keep the order of kRappelChoices, and ShowReminder uses the book's RappelIndex
    // as the item index: reordering the table changes what a given index selects.
    for (const TRappelChoice& choice : kRappelChoices) {
        options << QString::fromUtf8(choice.Option);
    }
    const QString caption = QStringLiteral("Rappel avant l'échéance d'une note");
    RadioGroup1 = new TRadioGroup(QStringLiteral("RadioGroup1"), caption, options, 1, this);
    RadioGroup1->setGeometry(8, 0, 321, 121);
    RadioGroup1->setFont(WindowFont(11, true));
    SetColors(RadioGroup1, ToQColor(clTeal), ToQColor(clWhite));
    SetHint(RadioGroup1, caption + QLatin1Char('|'));

    auto* panel3 = new QFrame(this);
    Name(panel3, QStringLiteral("Panel3"));
    panel3->setGeometry(8, 123, 321, 73);
    SetBackground(panel3, ToQColor(clBackground));

    PanColor = new TFlatButton(QString(), panel3);
    Name(PanColor, QStringLiteral("PanColor"));
    PanColor->setGeometry(8, 8, 49, 25);
    PanColor->setCursor(Qt::PointingHandCursor);
    SetHint(PanColor, QStringLiteral("Choisir la couleur du fond des Notes|"));
    SetBackground(PanColor, ToQColor(clBtnFace));

    // The zero size makes MakeLabel only move the label, which then fits its text. Places are
    // relative to panel3: the swatch covers x 8 to 56, so the label at 64 leaves seven pixels
    // between them.
    auto* colorLabel =
        MakeLabel(panel3, QStringLiteral("StaticText1"),
                  QStringLiteral("Choisir la couleur du fond des Notes"), QRect(64, 14, 0, 0));
    colorLabel->setFont(WindowFont(11, true));
    SetColors(colorLabel, QColor(), ToQColor(clWhite));

    PanFont = new TFlatButton(QStringLiteral("Font"), panel3);
    Name(PanFont, QStringLiteral("PanFont"));
    PanFont->setGeometry(8, 40, 49, 25);
    PanFont->setCursor(Qt::PointingHandCursor);
    PanFont->setAutoFillBackground(true);
    SetHint(PanFont, QStringLiteral("Choisir la police de caractères des Notes|"));

    auto* fontLabel =
        MakeLabel(panel3, QStringLiteral("StaticText2"),
                  QStringLiteral("Choisir la police de caractéres des Notes"), QRect(64, 46, 0, 0));
    fontLabel->setFont(WindowFont(11, true));
    SetColors(fontLabel, QColor(), ToQColor(clWhite));
}

void TConfigurationPage::ShowOptions(const TNoteBook& book) {
    SetBackground(PanColor, ToQColor(book.CouleurFond));
    // The button's own caption is the sample, drawn in the notes' font and size.
    PanFont->setFont(PointFont(QString::fromStdString(book.PoliceNom), book.PoliceTaille));
    SetColors(PanFont, QColor(), ToQColor(book.PoliceCouleur));
}

void TConfigurationPage::ShowReminder(const TNoteBook& book) {
    // Without the blocker, showing the book's value could pass for a choice by the user. Signals
    // come back when the method ends.
    const QSignalBlocker quiet(RadioGroup1);
    RadioGroup1->SetItemIndex(book.RappelIndex);
}

}  // namespace veltrac
