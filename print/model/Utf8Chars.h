#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace veltrac {

// The byte offsets at which the characters of a UTF-8 text end, in order; the last one is the
// text's size. A character is a code point together with the combining marks that follow it,
// so a cut at one of these offsets never splits a letter from its accent. A byte that does
// not start a well-formed sequence counts as one character, so any text can be cut.
std::vector<std::size_t> CharacterEnds(std::string_view text);

}  // namespace veltrac
