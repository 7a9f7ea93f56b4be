#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrac {

// Every failure the user may see travels as one of these: the running handler ends at the
// failing step, and the event loop shows the message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that does not convert to a date or an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// Replaces the first "%s" of a message pattern with the given text.
std::string FormatMessage(std::string_view pattern, std::string_view arg);

// The error display adds a final "." when the message's last character sorts after "."
// (so "...correcte" gains one, "Erreur!" and "fin." do not).
std::string WithFinalPeriod(const std::string& message);

}  // namespace veltrac
