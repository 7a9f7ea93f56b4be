#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Every fuzz target is a plain function of bytes: libFuzzer calls it, and so does the replay
// program that runs the checked-in corpus as a regression test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A violated property aborts, so that libFuzzer keeps the input and the replay test fails.
#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace veltrac::fuzz {

// Cuts the input into fields at NUL bytes, so that a corpus file stays readable by hand.
// Missing fields are empty; the last field takes everything that is left.
template <std::size_t N>
struct TFields {
    std::string_view field[N];
};

template <std::size_t N>
TFields<N> SplitFields(std::string_view input) {
    TFields<N> out;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const auto nul = input.find('\0');
        if (nul == std::string_view::npos) {
            out.field[i] = input;
            return out;
        }
        out.field[i] = input.substr(0, nul);
        input.remove_prefix(nul + 1);
    }
    out.field[N - 1] = input;
    return out;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace veltrac::fuzz
