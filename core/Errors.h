#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrac {

// The one type of the failures the user is meant to see: its message is shown as it is.
// Anything else that is thrown is a fault of the program (see RunForUser).
class EUserError : public std::runtime_error {
public:
    explicit EUserError(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that does not convert to a date or an integer.
class EConvertError : public EUserError {
public:
    using EUserError::EUserError;
};

// A file that cannot be opened, created or written.
class EFileError : public EUserError {
public:
    using EUserError::EUserError;
};

// What the user is told when the program itself failed; it names no cause, the log does.
inline constexpr const char* kInternalError =
    "Erreur interne du programme : l'opération a été abandonnée";

// Runs an action the user asked for. Returns nothing when it completes; when it fails, the
// message to show: an EUserError's own message, or, for any other exception, kInternalError
// once the fault has been written to the error stream.
std::optional<std::string> RunForUser(const std::function<void()>& action);

// Replaces the first "%s" of a message pattern with the given text.
std::string FormatMessage(std::string_view pattern, std::string_view arg);

// The error display adds a final "." when the message's last character sorts after "."
// (so "...correcte" gains one, "Erreur!" and "fin." do not).
std::string WithFinalPeriod(const std::string& message);

}  // namespace veltrac
