/*
 * Builds the program's date conventions from a QLocale's short date pattern and month names.
 */
#include "platform/SystemLocale.h"

#include <QLocale>

namespace veltrac {

TLocaleDates LocaleDatesOf(const QLocale& locale) {
    // Tested first, because Qt's C locale would otherwise supply English month names.
    if (locale.language() == QLocale::C) {
        return TLocaleDates::French();
    }
    std::array<std::string, 12> shortNames;
    std::array<std::string, 12> longNames;
    // Qt counts months from 1: January is month 1, slot 0.
    for (int m = 1; m <= 12; ++m) {
        shortNames[m - 1] = locale.monthName(m, QLocale::ShortFormat).toStdString();
        longNames[m - 1] = locale.monthName(m, QLocale::LongFormat).toStdString();
    }
    return TLocaleDates::FromShortPattern(locale.dateFormat(QLocale::ShortFormat).toStdString(),
                                          shortNames, longNames);
}

TLocaleDates SystemLocaleDates() {
    return LocaleDatesOf(QLocale::system());
}

}  // namespace veltrac
