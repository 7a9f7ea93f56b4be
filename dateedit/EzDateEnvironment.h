#pragma once

#include "core/Clock.h"
#include "core/LocaleDates.h"

#include <functional>
#include <string>

namespace veltrac {

// What every date edit of the process takes from its surroundings. The program's platform
// layer installs it at start; until then today comes from the system clock, the locale is
// the French one and errors go to a modal error box.
struct TEzDateEnvironment {
    const IClock* clock = nullptr;  // today; must outlive its use
    TLocaleDates locale;            // short date format, order, month names
    // The application's error display; it adds the final "." itself.
    std::function<void(const std::string& message)> showError;
};

// A null clock or an empty error display keeps the one in place.
void SetEzDateEnvironment(TEzDateEnvironment environment);
const TEzDateEnvironment& EzDateEnvironment();

}  // namespace veltrac
