/*
 * Builds the controls of the options page and later renames the entries of its print choice.
 * MakeControls adds the note entries in note order and the entry for all of them last, so note k
 * sits at index k - 1 and the last entry at kNoteCount. ShowPrintCaptions counts on that order and
 * uses the radio group without a null check, so it must come after MakeControls.
 */
#include "ui/OptionsPage.h"

#include "platform/Appearance.h"
#include "print/model/NoteText.h"
#include "ui/CommonControls.h"
#include "ui/FlatButton.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/RadioGroup.h"

#include <QPushButton>
#include <QRadioButton>

namespace veltrac {

TOptionsPage::TOptionsPage(QWidget* parent) : TLazyPage(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet11"));
}

void TOptionsPage::MakeControls() {
    QStringList entries;
    for (int k = 1; k <= kNoteCount; ++k) {
        entries << QStringLiteral("Note %1").arg(k);
    }
    entries << QString::fromUtf8(kLibelleToutesNotes);
    RadioGroup2 = new TRadioGroup(QStringLiteral("RadioGroup2"),
                                  QStringLiteral("Impression des notes"), entries, 2, this);
    RadioGroup2->setGeometry(8, 3, 321, 110);
    RadioGroup2->setFont(WindowFont(11, true));
    SetColors(RadioGroup2, ToQColor(clInfoBk), kTextOnFixed);
    RadioGroup2->setCursor(Qt::PointingHandCursor);

    SbtEffacernotes =
        new TFlatButton(QStringLiteral("Effacer toutes les notes simultanément"), this);
    Name(SbtEffacernotes, QStringLiteral("SbtEffacernotes"));
    SbtEffacernotes->setGeometry(56, 136, 217, 41);
    SbtEffacernotes->setCursor(Qt::PointingHandCursor);
}

void TOptionsPage::ShowPrintCaptions(const std::array<std::string, kNoteCount>& captions) {
    for (int k = 1; k <= kNoteCount; ++k) {
        const QString caption = QString::fromStdString(captions[k - 1]);
        RadioGroup2->SetItemText(k - 1, caption);
        // An untitled entry shows nothing; a screen reader still says which note it prints.
        RadioGroup2->Button(k - 1)->setAccessibleName(
            caption.isEmpty() ? QStringLiteral("Note %1").arg(k) : QString());
    }
}

}  // namespace veltrac
