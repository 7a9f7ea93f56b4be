#pragma once

#include <QWidget>

class QTextBrowser;

namespace veltrac {

// The program's help viewer: a small read-only window showing the help file.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the file from its contents (its top). False when the file cannot be read.
    bool ShowContents(const QString& path);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace veltrac
