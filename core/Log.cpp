#include "core/Log.h"

#include <cstdio>
#include <string>

namespace veltrac {

void Log(std::string_view message) {
    // One write for the whole line: lines of two threads never mix.
    std::string line = "Veltrac: ";
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace veltrac
