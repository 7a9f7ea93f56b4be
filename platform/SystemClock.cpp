/*
 * Encodes the local calendar date as one integer, or 0 when encoding fails.
 */
#include "platform/SystemClock.h"

#include "core/DateTime.h"

#include <QDate>

namespace veltrac {

std::int32_t TSystemClock::Today() const {
    const QDate d = QDate::currentDate();
    return TryEncodeDate(d.year(), d.month(), d.day()).value_or(0);
}

}  // namespace veltrac
