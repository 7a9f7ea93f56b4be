/*
 * Runs RunPrintCommand against a fake print service to check how the dialog's answer turns into
 * jobs and into the value returned for the selection. One test walks a table of answers. The other
 * makes the dialog or a job throw, then checks that the error reaches the caller and which jobs
 * were recorded. Each case builds its own service, so counts start from zero.
 */
#include "print/model/PrintCommand.h"
#include "print/model/PrintErrors.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

using Lines = std::vector<std::string>;

// Answers the dialog as told, records the jobs, and can fail at the dialog or at a given job.
class TFakePrintService final : public IPrintService {
public:
    std::optional<int> answer;
    bool failDialog = false;
    int failAtJob = 0;  // 1-based; 0 never

    int dialogs = 0;
    std::vector<Lines> jobs;

    std::optional<int> ChoosePrinter() override {
        ++dialogs;
        if (failDialog) {
            throw EPrintError(std::string(kAucuneImprimante));
        }
        return answer;
    }
    void PrintJob(const Lines& lines) override {
        // The job about to run is numbered one past those recorded. With failAtJob at 2, the first
        // call compares 0 + 1 and is stored; the second compares 1 + 1 and throws before it is
        // stored.
        if (static_cast<int>(jobs.size()) + 1 == failAtJob) {
            throw EPrintError("panne");
        }
        jobs.push_back(lines);
    }
};

const Lines kBuffer = {"Notes : T", "Date d'écheance : D", "", "B"};

TEST(PrintCommand, JobsAndSelection) {
    struct Case {
        const char* name;
        std::optional<int> answer;
        std::size_t jobs;
        TPrintChoiceAfter after;
    };
    const Case cases[] = {
        {"cancelled: nothing printed, selection kept", std::nullopt, 0, TPrintChoiceAfter::Keep},
        {"one copy", 1, 1, TPrintChoiceAfter::Clear},
        {"three copies are three jobs", 3, 3, TPrintChoiceAfter::Clear},
        {"no copy still clears the selection", 0, 0, TPrintChoiceAfter::Clear},
        {"a negative count prints nothing and clears", -2, 0, TPrintChoiceAfter::Clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakePrintService service;
        service.answer = c.answer;
        EXPECT_EQ(RunPrintCommand(service, kBuffer), c.after);
        EXPECT_EQ(service.dialogs, 1);
        // A wrong number of jobs ends the test here, before their contents are compared.
        ASSERT_EQ(service.jobs.size(), c.jobs);
        for (const Lines& job : service.jobs) {
            EXPECT_EQ(job, kBuffer);
        }
    }
}

TEST(PrintCommand, ServiceErrorsEndTheCommand) {
    TFakePrintService noPrinter;
    noPrinter.failDialog = true;
    try {
        RunPrintCommand(noPrinter, kBuffer);
        // Reached when nothing was thrown; without it a silent return would skip the message check
        // unnoticed.
        ADD_FAILURE() << "no error raised";
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), "Aucune imprimante n'est disponible");
    }
    EXPECT_TRUE(noPrinter.jobs.empty());

    // Jobs already ended stay printed; nothing is retried.
    TFakePrintService failing;
    failing.answer = 3;
    failing.failAtJob = 2;
    EXPECT_THROW(RunPrintCommand(failing, kBuffer), EPrintError);
    EXPECT_EQ(failing.jobs.size(), 1u);
}

}  // namespace
}  // namespace veltrac
