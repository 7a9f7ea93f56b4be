#include "ui/CommonControls.h"

#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"
#include "ui/text/Cp1252Validator.h"
#include "ui/text/NoteDocumentLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace veltrac {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    Name(label, name);
    if (place.width() > 0) {
        label->setGeometry(place);
    } else {
        label->move(place.topLeft());
    }
    return label;
}

QPlainTextEdit* MakeBufferArea(QWidget* parent, const QString& name, const QRect& place) {
    auto* area = new QPlainTextEdit(parent);
    Name(area, name);
    area->setGeometry(place);
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TNoteDocumentLayout::Install(*area);
    return area;
}

void SetUpHiddenPage(QWidget* page, const QString& name) {
    Name(page, name);
    SetBackground(page, ToQColor(clBtnFace));
}

void ConfigureDateEdit(TEzDateEdit* edit) {
    // Read in the order the run writes its dates in: a date shown, stored or picked then
    // reads back as the same day, whichever order the locale puts first.
    edit->SetDateOrder(static_cast<TEzDateOrder>(edit->Environment().locale.order));
    edit->SetRequiredFields({fdr_Month, fdr_Day});
    edit->SetTodayString(QStringLiteral("/"));
    // Its text goes into the settings file, which holds Windows-1252 only.
    edit->setValidator(new TCp1252Validator(edit));
}

bool SetTextQuietly(QLineEdit* edit, const QString& text) {
    // Compared before the write, after which the two texts would match.
    const bool changed = edit->text() != text;
    // Holds back every signal of the field until the return, not just textChanged.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    return changed;
}

void SetLines(QPlainTextEdit* area, const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) {
        text << QString::fromStdString(line);
    }
    area->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace veltrac
