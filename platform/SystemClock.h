#pragma once

#include "core/Clock.h"

namespace veltrac {

// Today's local date from the system clock.
class TSystemClock final : public IClock {
public:
    std::int32_t Today() const override;
};

}  // namespace veltrac
