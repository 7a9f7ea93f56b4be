#pragma once

#include "core/Clock.h"
#include "core/LocaleDates.h"

#include <functional>
#include <string>

namespace veltrac {

// What a date edit takes from its surroundings, handed to it by whoever builds it; it must
// outlive the edit.
struct TEzDateEnvironment {
    const IClock& clock;  // today
    TLocaleDates locale;  // short date format, order, month names
    // The application's error display; it adds the final "." itself.
    std::function<void(const std::string& message)> showError;
};

}  // namespace veltrac
