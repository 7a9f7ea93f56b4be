#pragma once

#include "core/TextLines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

// An INI file held in memory, read and written one value at a time by section and key:
// - section and key names match whatever their case;
// - a value is read without surrounding blanks and without one pair of enclosing quotation
//   marks, up to 2047 characters;
// - the first of duplicate sections or keys wins;
// - writing replaces the value of an existing key, adds a missing key after the last entry
//   of its section and a missing section at the end; every other line is kept byte for byte.
// The bytes are Windows-1252; names and values cross this interface as UTF-8.
class TProfileFile {
public:
    TProfileFile() = default;
    explicit TProfileFile(std::string_view bytes);

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    // Signed decimal, or hexadecimal after a leading "$", "0x" or "0X" (no sign before those);
    // the fallback for a missing key, an empty value or anything else.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    // Returns false, changing nothing, when the value holds a character Windows-1252 cannot
    // hold. A line break in the value is written as a blank: a value stays on its line.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    std::string Bytes() const;

    static constexpr std::size_t kMaxValueLength = 2047;

private:
    struct SectionRange {
        std::size_t header;  // index of the section line
        std::size_t end;     // one past its last line
    };

    std::optional<SectionRange> FindSection(std::string_view name) const;
    std::optional<std::size_t> FindKey(const SectionRange& range, std::string_view key) const;

    std::vector<TTextLine> lines_;
};

// Integer text as the profile layer reads it; nullopt when it is not one.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

}  // namespace veltrac
