#pragma once

#include <cstdint>
#include <initializer_list>

namespace veltrac {

// Order in which the date edit reads day, month and year.
enum TEzDateOrder : std::uint8_t { fdo_MDY = 0, fdo_DMY = 1, fdo_YMD = 2 };

enum TEzDateRequiredField : std::uint8_t { fdr_Year = 0, fdr_Month = 1, fdr_Day = 2 };

// The fields the user must type; stored as one byte, bit 0 year, bit 1 month, bit 2 day.
class TEzDateRequiredFields {
public:
    constexpr TEzDateRequiredFields() = default;
    constexpr TEzDateRequiredFields(std::initializer_list<TEzDateRequiredField> fields) {
        for (auto f : fields) {
            bits_ = static_cast<std::uint8_t>(bits_ | (1u << f));
        }
    }
    static constexpr TEzDateRequiredFields FromBits(std::uint8_t bits) {
        TEzDateRequiredFields r;
        r.bits_ = bits & 7u;
        return r;
    }

    constexpr bool Contains(TEzDateRequiredField f) const { return (bits_ >> f) & 1u; }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool operator==(const TEzDateRequiredFields&) const = default;

private:
    std::uint8_t bits_ = 0;
};

}  // namespace veltrac
