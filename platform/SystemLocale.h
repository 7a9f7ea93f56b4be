#pragma once

#include "core/LocaleDates.h"

class QLocale;

namespace veltrac {

// The short date form and month names of the user's locale. The program speaks French, so
// a locale that says nothing (C or POSIX) gives the French conventions.
TLocaleDates SystemLocaleDates();
TLocaleDates LocaleDatesOf(const QLocale& locale);

}  // namespace veltrac
