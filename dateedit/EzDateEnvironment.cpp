/*
 * Keeps one date environment for the whole process, built on first use with the system clock,
 * French dates and a message box for errors.
 */
#include "dateedit/EzDateEnvironment.h"

#include "core/DateTime.h"
#include "core/Errors.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>

namespace veltrac {

namespace {

class TSystemClock final : public IClock {
public:
    std::int32_t Today() const override {
        const QDate d = QDate::currentDate();
        // A date that cannot be encoded becomes 0, which the date edit treats as no date.
        return TryEncodeDate(d.year(), d.month(), d.day()).value_or(0);
    }
};

void ShowErrorBox(const std::string& message) {
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          QString::fromStdString(WithFinalPeriod(message)));
}

TEzDateEnvironment& Current() {
    static const TSystemClock systemClock;
    static TEzDateEnvironment environment{&systemClock, TLocaleDates::French(), ShowErrorBox};
    return environment;
}

}  // namespace

void SetEzDateEnvironment(TEzDateEnvironment environment) {
    // The fallbacks are the values in force now, not the initial ones; the locale has no fallback
    // and is always replaced.
    const TEzDateEnvironment defaults = Current();
    if (environment.clock == nullptr) {
        environment.clock = defaults.clock;
    }
    if (!environment.showError) {
        environment.showError = defaults.showError;
    }
    Current() = std::move(environment);
}

const TEzDateEnvironment& EzDateEnvironment() {
    return Current();
}

}  // namespace veltrac
