#include "app/HiddenDueWarning.h"

#include "core/Echeances.h"
#include "core/Errors.h"
#include "platform/DayChange.h"
#include "platform/DesktopNotifier.h"
#include "platform/Sound.h"
#include "ui/Services.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace veltrac {

THiddenDueWarning::THiddenDueWarning(IWarnedWindow& window, TServices& services,
                                     IDayChangeWatcher& days, IDesktopNotifier& notifier,
                                     QObject* parent)
    : QObject(parent), window_(window), services_(services), days_(days), notifier_(notifier) {
    window_.Widget().installEventFilter(this);
    connect(&days_, &IDayChangeWatcher::DayMayHaveChanged, this,
            &THiddenDueWarning::DayMayHaveChanged);
    connect(&notifier_, &IDesktopNotifier::Clicked, this,
            [this](const QString& token) { window_.ComeUp(token); });
}

bool THiddenDueWarning::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_.Widget()) {
        if (event->type() == QEvent::Hide && !window_.Widget().isVisible()) {
            // The window has just run the check of this day, or shown it: from tomorrow on.
            day_ = services_.dates.TodayText();
            days_.Start();
        } else if (event->type() == QEvent::Show) {
            days_.Stop();
            notifier_.Withdraw();
        }
    }
    return QObject::eventFilter(watched, event);
}

void THiddenDueWarning::DayMayHaveChanged() {
    // The window's own check speaks while it is shown, or on its way up (its message box).
    if (window_.Widget().isVisible() || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    const std::string today = services_.dates.TodayText();
    // A clock set within the same day changes nothing: one warning a day.
    if (today == day_) {
        return;
    }
    day_ = today;
    const TNoteBook& book = window_.Values();
    std::vector<int> due;
    try {
        due = DueNotesOn(book, today);
    } catch (const EConvertError&) {
        return;  // a date that does not convert: the check reports it when the window comes up
    }
    if (due.empty()) {
        return;
    }
    notifier_.Notify(QStringLiteral("Veltrac"), Text(book, due));
    services_.sound.PlayAsync(kSonRappel);
}

QString THiddenDueWarning::Text(const TNoteBook& book, const std::vector<int>& notes) {
    QString text = QString::fromUtf8(kMessageNoteEcheance);
    for (const int k : notes) {
        const std::string& title = book.Note(k).Titre;
        // An untitled note is known by its page's first caption.
        text += QLatin1Char('\n') +
                (title.empty() ? QStringLiteral("Note%1").arg(k) : QString::fromStdString(title));
    }
    return text;
}

}  // namespace veltrac
