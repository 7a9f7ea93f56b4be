/*
 * Builds the information page in two stages: the constructor only prepares an empty hidden page,
 * and MakeControls fills it when the lazy base class asks. Everything sits in one coloured panel
 * at fixed pixel positions, with a smaller panel nested in it for the permission text. Only the
 * mail link is kept as a member, for code outside to connect; the other controls are reached
 * through their parents.
 */
#include "ui/InfoPage.h"

#include "platform/Appearance.h"
#include "ui/ClickableLabel.h"
#include "ui/CommonControls.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/Pictures.h"

#include <QFrame>
#include <QLabel>

namespace veltrac {

TInfoPage::TInfoPage(QWidget* parent) : TLazyPage(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet9"));
}

void TInfoPage::MakeControls() {
    // The base class calls MakeControls once, so nothing here checks for controls already made.
    auto* panel1 = new QFrame(this);
    Name(panel1, QStringLiteral("Panel1"));
    panel1->setGeometry(13, 0, 310, 193);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(1);
    SetBackground(panel1, ToQColor(clRed));

    auto* image = new QLabel(panel1);
    Name(image, QStringLiteral("Image1"));
    Speak(image, QStringLiteral("Veltrac"));
    image->setGeometry(14, 16, 49, 49);
    // The label does not scale its picture: with this alignment, whatever exceeds its 49 pixels is
    // cut at the right or the bottom, not on both sides.
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(Picture(QStringLiteral("image1")).pixmap(QSize(52, 46)));

    // The empty size in the rectangle gives only a position. The real size comes from adjustSize,
    // which must follow the font, or the text would be measured in the wrong one.
    auto* title =
        MakeLabel(panel1, QStringLiteral("Titre"), QStringLiteral("Veltrac"), QRect(88, 4, 0, 0));
    title->setFont(PixelFont(QStringLiteral("Lucida Bright"), 27, true));
    title->setAlignment(Qt::AlignCenter);
    // An invalid background colour makes SetColors leave the background alone, so the panel's
    // colour shows behind the text.
    SetColors(title, QColor(), ToQColor(clBlue));
    title->adjustSize();

    auto* version = MakeLabel(panel1, QStringLiteral("Version"), QStringLiteral("Version 1.2"),
                              QRect(225, 11, 0, 0));
    version->setFont(PixelFont(QStringLiteral("Comic Sans MS"), 12, true));
    version->setAlignment(Qt::AlignCenter);
    SetColors(version, QColor(), kTextOnFixed);
    version->adjustSize();

    auto* droit = MakeLabel(panel1, QStringLiteral("Droit"),
                            QStringLiteral("Écrit et offert par l'équipe de Veltrac, 2026"),
                            QRect(80, 38, 177, 27));
    droit->setFont(WindowFont(11, true));
    droit->setAlignment(Qt::AlignCenter);
    droit->setWordWrap(true);
    SetColors(droit, QColor(), ToQColor(clWhite));

    // Set here and null before, so code that connects the link has to wait until the page is made.
    Mailto = new TClickableLabel(QStringLiteral("Mailto : ") + QString::fromLatin1(kAdresseContact),
                                 panel1);
    Name(Mailto, QStringLiteral("Mailto"));
    Mailto->move(80, 72);
    QFont link = WindowFont(13);
    link.setUnderline(true);
    Mailto->setFont(link);
    SetColors(Mailto, QColor(), ToQColor(clBlue));
    Mailto->setCursor(Qt::PointingHandCursor);
    SetHint(Mailto, QStringLiteral("CLIQUER 2 FOIS"));
    // Measured last, once the underlined font is in place, so that the clickable area matches the
    // text.
    Mailto->adjustSize();

    auto* label1 = MakeLabel(
        panel1, QStringLiteral("Label1"),
        QStringLiteral("Veltrac vous permet de gérer des notes à la volée mais en plus il "
                       "vous avertit si leurs échéances est dépassées (grâce à une petite "
                       "alarme)"),
        QRect(8, 96, 295, 39));
    label1->setFont(WindowFont(11, true));
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    // Unlike the labels above, this one gets a valid background and so fills its own rectangle.
    SetColors(label1, ToQColor(clYellow), ToQColor(clNavy));

    // A child of the first panel, so its position counts from there: 40 across in a panel placed
    // at 13 is 53 on the page.
    auto* panel2 = new QFrame(panel1);
    Name(panel2, QStringLiteral("Panel2"));
    panel2->setGeometry(40, 145, 241, 41);
    SetBackground(panel2, ToQColor(clInfoBk));
    auto* comment =
        MakeLabel(panel2, QStringLiteral("Commentaire"),
                  QStringLiteral("L'auteur autorise chacun à utiliser ce programme et à le "
                                 "transmettre librement."),
                  QRect(0, 0, 241, 41));
    SetColors(comment, QColor(), kTextOnFixed);
    comment->setAlignment(Qt::AlignCenter);
    comment->setWordWrap(true);
}

}  // namespace veltrac
