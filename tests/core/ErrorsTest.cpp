/*
 * Checks what RunForUser makes of an action's outcome: nothing when it completes, the error's own
 * message for a refused conversion or a file error, and one fixed text for standard library
 * exceptions. Only the last kind may write to the error stream, so both tests capture that stream
 * around the call and examine it together with the returned text.
 */
#include "core/DateText.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltrac {
namespace {

struct RunCase {
    const char* name;
    std::function<void()> action;
    std::optional<std::string> shown;  // what the user is told; nullopt: nothing
    bool logged;                       // the fault is written to the error stream
};

TEST(RunForUserTest, UserErrorsAreShownAndFaultsAreReportedAsFaults) {
    const std::string internal = kInternalError;
    const std::vector<RunCase> cases = {
        {"completes", [] {}, std::nullopt, false},
        {"conversion refused", [] { StrToInt("douze"); },
         "'douze' n'est pas une valeur entière correcte", false},
        {"file error", [] { throw EFileError("Impossible d'ouvrir le fichier x"); },
         "Impossible d'ouvrir le fichier x", false},
        {"index out of range", [] { (void)std::vector<int>{}.at(3); }, internal, true},
        {"failed stoll", [] { (void)std::stoll("pas un nombre"); }, internal, true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each capture must be ended by GetCapturedStderr before the next begins, as the framework
        // allows only one at a time.
        testing::internal::CaptureStderr();
        const std::optional<std::string> shown = RunForUser(c.action);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(!log.empty(), c.logged) << log;
    }
}

TEST(RunForUserTest, AFaultIsLoggedWithItsCauseButShownWithoutIt) {
    testing::internal::CaptureStderr();
    const auto shown = RunForUser([] { (void)std::stoll("pas un nombre"); });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shown.has_value());
    // The library's exception text names the function that failed, which makes "stoll" a marker
    // for the cause.
    EXPECT_EQ(shown->find("stoll"), std::string::npos);
    EXPECT_NE(log.find("stoll"), std::string::npos) << log;
}

}  // namespace
}  // namespace veltrac
