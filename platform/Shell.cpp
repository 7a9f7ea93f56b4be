/*
 * Parses a URL strictly, without mending its mistakes, and passes it to the desktop.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace veltrac {

void TQtShell::OpenUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

}  // namespace veltrac
