/*
 * Two text areas are built late, and the notes file's lines may come before them. Until
 * MakeControls runs they wait in fileLines_; it then pours them into MemoMemoire, and later calls
 * write there directly.
 */
#include "ui/BufferPage.h"

#include "ui/CommonControls.h"
#include "ui/NameAndHint.h"

#include <QPlainTextEdit>

namespace veltrac {

TBufferPage::TBufferPage(QWidget* parent) : TLazyPage(parent) {
    SetUpHiddenPage(this, QStringLiteral("TabSheet10"));
}

void TBufferPage::ShowFileLines(std::vector<std::string> lines) {
    // Before the page is made, a second call replaces the waiting lines.
    if (MemoMemoire != nullptr) {
        SetLines(MemoMemoire, lines);
    } else {
        fileLines_ = std::move(lines);
    }
}

void TBufferPage::MakeControls() {
    MemoMemoire = MakeBufferArea(this, QStringLiteral("MemoMemoire"), QRect(3, 0, 326, 89));
    MemoImprime = MakeBufferArea(this, QStringLiteral("MemoImprime"), QRect(3, 96, 326, 97));
    // Buffers of the program's own, never shown: out of the keyboard's way.
    for (QPlainTextEdit* buffer : {MemoMemoire, MemoImprime}) {
        buffer->setFocusPolicy(Qt::NoFocus);
    }
    Speak(MemoMemoire, QStringLiteral("Lignes du fichier des notes"));
    Speak(MemoImprime, QStringLiteral("Texte à imprimer"));
    SetLines(MemoMemoire, fileLines_);
    // ShowFileLines never fills this again once MemoMemoire is set.
    fileLines_ = {};
}

}  // namespace veltrac
