/*
 * Configures a note's text area and works out, without creating one, the font, wrapping and width
 * its text would be laid out with. The two halves share kNoteAreaSize and must agree on frame,
 * scroll bars and wrapping: a setting changed in SetUpNoteArea alone would make the computed lines
 * break elsewhere than the displayed ones.
 */
#include "ui/NoteArea.h"

#include "core/NoteBook.h"
#include "platform/Appearance.h"

#include <QApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <algorithm>

namespace veltrac {

void SetUpNoteArea(QPlainTextEdit& area) {
    area.resize(kNoteAreaSize);
    // Always shown, so the text width does not shrink when a note grows past the visible height.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QFont NoteAreaFont(const TNoteBook& book) {
    return PointFont(QString::fromStdString(book.PoliceNom), book.PoliceTaille, true);
}

TLineContext NoteAreaContext(const QFont& font) {
    const QStyle* style = QApplication::style();
    // The area's frame, as a scroll area draws it (a sunken styled panel of one line).
    QStyleOptionFrame frame;
    frame.rect = QRect(QPoint(), kNoteAreaSize);
    frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    const QRect inside = style->subElementRect(QStyle::SE_ShapedFrameContents, &frame, nullptr);
    // The thickest of the four sides counts for all. If the contents start at 2 and end at 323 in
    // a frame whose right edge is 325, both sides give 2.
    const int frameWidth =
        std::max({inside.left() - frame.rect.left(), inside.top() - frame.rect.top(),
                  frame.rect.right() - inside.right(), frame.rect.bottom() - inside.bottom()});
    // The vertical scroll bar, always shown, at the width it asks for.
    QStyleOptionSlider bar;
    bar.orientation = Qt::Vertical;
    bar.state = QStyle::State_Enabled;
    const int extent = style->pixelMetric(QStyle::PM_ScrollBarExtent, &bar, nullptr);
    const int sliderMin = style->pixelMetric(QStyle::PM_ScrollBarSliderMin, &bar, nullptr);
    const int barWidth = style
                             ->sizeFromContents(QStyle::CT_ScrollBar, &bar,
                                                QSize(extent, extent * 2 + sliderMin), nullptr)
                             .width();
    // A document's own options and margin, with the note areas' wrapping.
    const QTextDocument document;
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // For example, a frame of 1, a bar of 16 and a margin of 4 would leave 326 - 2 - 16 - 8 = 300.
    const qreal width =
        kNoteAreaSize.width() - 2 * frameWidth - barWidth - 2 * document.documentMargin();
    // Attributes the font leaves unset are taken from the application's font, as they would be for
    // a widget.
    return {font.resolve(QApplication::font()), option, width};
}

}  // namespace veltrac
