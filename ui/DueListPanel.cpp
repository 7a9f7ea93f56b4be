/*
 * Lays out a raised panel at fixed pixel positions: a heading, an owner-drawn list and a closing
 * button. The constructor connects no signal and gives the list no drawing callback; both controls
 * are public members so that the owner can do it. The controls are children of the panel and are
 * deleted with it.
 */
#include "ui/DueListPanel.h"

#include "platform/Appearance.h"
#include "ui/CommonControls.h"
#include "ui/DueList.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"

#include <QLabel>
#include <QPushButton>

namespace veltrac {

TDueListPanel::TDueListPanel(QWidget* parent) : QFrame(parent) {
    Name(this, QStringLiteral("PanListe"));
    SetBackground(this, ToQColor(clBackground));
    setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* heading = MakeLabel(this, QStringLiteral("StaticText3"),
                              QStringLiteral("NOTES A ECHEANCES"), QRect(56, 8, 223, 31));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setFont(PixelFont(QStringLiteral("Gill Sans MT"), 19, true));
    SetColors(heading, QColor(), ToQColor(clYellow));

    ListBox1 = new TDueList(this);
    Name(ListBox1, QStringLiteral("ListBox1"));
    // With the frame removed below, 185 pixels hold eight rows of 23 (184) and one spare pixel.
    ListBox1->setGeometry(40, 40, 257, 185);
    ListBox1->setFont(PixelFont(QStringLiteral("Tahoma"), 19, true));
    ListBox1->setCursor(Qt::PointingHandCursor);
    // SetHint also gives a control without a caption its tooltip as spoken name, so the Speak call
    // has to follow it or the heading's text would be overwritten.
    SetHint(ListBox1, QStringLiteral("Double cliquez sur une note\r    pour voir son contenu"));
    // Named by the heading above it; its tooltip says what to do.
    Speak(ListBox1, heading->text());
    // The list has no colour of its own: the panel shows in the strip below the rows.
    ListBox1->setFrameStyle(QFrame::NoFrame);
    // Both the list and its viewport must stop filling themselves, and the Base colour must be
    // transparent, for the panel to show through.
    ListBox1->viewport()->setAutoFillBackground(false);
    ListBox1->setAutoFillBackground(false);
    {
        QPalette palette = ListBox1->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        ListBox1->setPalette(palette);
    }

    SBtFermerliste = new QPushButton(QStringLiteral("&Fermer la fenetre"), this);
    Name(SBtFermerliste, QStringLiteral("SBtFermerliste"));
    SBtFermerliste->setGeometry(112, 232, 97, 31);
    SBtFermerliste->setFlat(true);
    SBtFermerliste->setCursor(Qt::PointingHandCursor);
}

}  // namespace veltrac
