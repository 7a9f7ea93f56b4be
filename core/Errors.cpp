#include "core/Errors.h"
#include "core/Log.h"

// stdio, not iostreams: a start then sets up no stream or locale objects it never uses.
#include <cstdio>

namespace veltrac {

std::optional<std::string> RunForUser(const std::function<void()>& action) {
    try {
        action();
    } catch (const EUserError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        Log(std::string("internal error: ") + e.what());
        return std::string(kInternalError);
    }
    return std::nullopt;
}

std::string FormatMessage(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    if (auto pos = out.find("%s"); pos != std::string::npos) {
        out.replace(pos, 2, arg);
    }
    return out;
}

std::string WithFinalPeriod(const std::string& message) {
    // The comparison is on character codes; any byte of a multi-byte UTF-8 character is
    // above 0x7F, so comparing the last byte gives the same answer as the last character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace veltrac
