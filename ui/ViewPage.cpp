/*
 * The constructor sets up only the hidden page; RichEdit1 is assigned once MakeControls runs,
 * which creates the text area and then labels it.
 */
#include "ui/ViewPage.h"

#include "ui/CommonControls.h"
#include "ui/NameAndHint.h"

#include <QPlainTextEdit>

namespace veltrac {

TViewPage::TViewPage(QWidget* parent) : TLazyPage(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet12"));
}

void TViewPage::MakeControls() {
    RichEdit1 = MakeBufferArea(this, QStringLiteral("RichEdit1"), QRect(0, 0, 329, 193));
    Speak(RichEdit1, QStringLiteral("Toutes les notes"));
}

}  // namespace veltrac
