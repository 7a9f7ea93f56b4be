#pragma once

#include <string_view>

namespace veltrac {

// What the program tells no user (why a save or a draft failed, where a stop kept the notes):
// one line on the standard error, after the program's name.
void Log(std::string_view message);

}  // namespace veltrac
