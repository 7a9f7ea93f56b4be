/*
 * Shows an HTML file in a text browser that fills a separate window. The same window serves each
 * request, and a file that cannot be opened leaves it and its current text untouched.
 */
#include "ui/HelpWindow.h"

#include "ui/NameAndHint.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace veltrac {

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    Name(this, QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Aide de Veltrac"));
    resize(520, 560);
    Name(browser_, QStringLiteral("HelpText"));
    Speak(browser_, QStringLiteral("Aide de Veltrac"));
    // Links are followed inside the browser; none is handed to the desktop.
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

bool THelpWindow::ShowContents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Pictures the help refers to sit beside it.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    // The search path is set first, so relative picture names resolve while this HTML is laid out.
    browser_->setHtml(QString::fromUtf8(file.readAll()));
    browser_->moveCursor(QTextCursor::Start);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace veltrac
