#pragma once

#include <cstdint>

namespace veltrac {

// Today's local calendar date as a whole day number. The platform reads the system clock;
// tests fix the date.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int32_t Today() const = 0;
};

class TFixedClock final : public IClock {
public:
    explicit TFixedClock(std::int32_t today) : today_(today) {}
    std::int32_t Today() const override { return today_; }
    void Set(std::int32_t today) { today_ = today; }

private:
    std::int32_t today_;
};

}  // namespace veltrac
