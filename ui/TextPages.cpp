/*
 * Builds two pages of text areas at fixed places and fills such an area from a list of lines.
 */
#include "ui/TextPages.h"

#include "ui/CommonControls.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace veltrac::ui {

TBufferPage::TBufferPage(QWidget* parent) : QWidget(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet10"));
    MemoMemoire = MakeBufferArea(this, QStringLiteral("MemoMemoire"), QRect(3, 0, 326, 89));
    MemoImprime = MakeBufferArea(this, QStringLiteral("MemoImprime"), QRect(3, 96, 326, 97));
}

TViewPage::TViewPage(QWidget* parent) : QWidget(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet12"));
    RichEdit1 = MakeBufferArea(this, QStringLiteral("RichEdit1"), QRect(0, 0, 329, 193));
}

void SetLines(QPlainTextEdit* area, const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) {
        text << QString::fromStdString(line);
    }
    // Breaks go between lines only: "a" and "b" give two paragraphs with no empty one after. An
    // empty list and one empty line both leave the area empty.
    area->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace veltrac::ui
