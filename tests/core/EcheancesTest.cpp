/*
 * Runs the start-up and validation flows against a note book and a fake window, and checks the
 * due-date functions beneath them directly. The flow tests compare the complete ordered list of
 * window calls, so an extra, missing or moved call fails a case. The fixture puts the book into a
 * known state, a case alters it, Run executes one flow and turns a conversion error into text, and
 * the recorded calls are read afterwards. The fixture is built once per test, so loops over cases
 * must themselves renew whatever the previous case changed.
 */
#include "core/Echeances.h"
#include "core/Errors.h"

#include "DateFixture.h"

#include <gtest/gtest.h>
#include <functional>

namespace veltrac {
namespace {

using test::DateFixture;
using Calls = std::vector<std::string>;

// Records every window operation, in order.
class FakeWindow final : public IDueFlowsWindow {
public:
    explicit FakeWindow(const TDateText& dates) : dates_(dates) {}
    Calls calls;

    // Logs the request and also answers it from the test's fixed date, so a flow that refreshes
    // its day from the window gets the same result on any real day.
    std::string TodayText() override {
        calls.push_back("TodayText");
        return dates_.TodayText();
    }
    void ShowMessage(const std::string& text) override { calls.push_back("Message:" + text); }
    void PlaySound(const std::string& name) override { calls.push_back("Son:" + name); }
    void ProcessEvents() override { calls.push_back("Evenements"); }
    // Records the delay and returns at once, so the 3500 ms splash case costs no time.
    void Wait(int ms) override { calls.push_back("Wait:" + std::to_string(ms)); }
    void Highlight(int note, bool on) override {
        calls.push_back("Highlight:" + std::to_string(note) + (on ? ":1" : ":0"));
    }
    void ClearDueList() override { calls.push_back("ClearDueList"); }
    void WriteDueListRow(int note, const std::string& text) override {
        calls.push_back("Ligne:" + std::to_string(note) + ":" + text);
    }
    void RaiseDuePanel() override { calls.push_back("PanneauPremierPlan"); }
    void ShowDuePanel() override { calls.push_back("ShowDuePanel"); }
    void HideDuePanel() override { calls.push_back("HideDuePanel"); }
    void ShowSplash() override { calls.push_back("ShowSplash"); }
    void HideSplash() override { calls.push_back("HideSplash"); }
    void SauveConfig() override { calls.push_back("SauveConfig"); }

private:
    // Held by reference: the date object must outlive the window.
    const TDateText& dates_;
};

const std::string kDue = std::string("Message:") + kMessageNoteEcheance;
const std::string kPast = std::string("Message:") + kMessageDateAnterieure;
const std::string kSound = "Son:rappel.wav";

// Joins call lists end to end, so that fixed calls can be combined with a generated run such as
// AllHighlights in one expected value.
Calls Concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The calls that set every note to the same highlight state, in ascending order from note 1, since
// the comparison is sensitive to order.
Calls AllHighlights(bool on) {
    Calls c;
    for (int k = 1; k <= kNoteCount; ++k) {
        c.push_back("Highlight:" + std::to_string(k) + (on ? ":1" : ":0"));
    }
    return c;
}

// Today is 10 March 2003; every note is titled "T<k>" and due on 20 March unless a case
// changes it; the lead is 2 days (choice 1).
class FlowTest : public ::testing::Test {
protected:
    FlowTest() { Reset(); }
    // Replaces the whole book, so no change made by an earlier case survives, and empties the call
    // log last.
    void Reset() {
        book = TNoteBook(f.dates);
        book.ChoisirRappel(1);
        // Deliberately not today's date: the start-up cases can then tell that the flow rewrote
        // it.
        book.Datejour = "01/01/2000";
        for (int k = 1; k <= kNoteCount; ++k) {
            book.Note(k).Titre = "T" + std::to_string(k);
            book.Note(k).Echeance = "20/03/2003";
            // A marker no day count can equal; a note that still holds it was not evaluated.
            book.Note(k).JoursRestants = "old";
        }
        window.calls.clear();
    }
    void Due(int k, const char* date) { book.Note(k).Echeance = date; }

    // Runs a flow; returns its error message, or "" when it ran through.
    std::string Run(void (*flow)(TNoteBook&, IDueFlowsWindow&)) {
        // Only EConvertError becomes text; another exception escapes and fails the test. Calls
        // logged before the throw stay in the window, which lets cases check how far a flow got.
        try {
            flow(book, window);
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return "";
    }

    // Declaration order matters: the book and the window are both built from f.dates, so f has to
    // come first.
    DateFixture f{2003, 3, 10};
    TNoteBook book{f.dates};
    FakeWindow window{f.dates};
};

// One start-up scenario: setup alters the freshly reset book, calls is the entire expected log,
// and an empty error means the flow ran through.
struct StartCase {
    const char* name;
    std::function<void(TNoteBook&)> setup;
    Calls calls;
    std::string error;
};

// The failing cases fix the order of the steps: a bad lead stops the flow before ClearDueList, a
// bad due date only after it. When something is due, each note gets a row, left empty if that note
// is not due; for example, 12 March is 2 days from 10 March, which meets the lead of 2, so only
// row 3 has a title.
TEST_F(FlowTest, StartUpFlowOrder) {
    const StartCase cases[] = {
        {"note 3 due",
         [](TNoteBook& b) { b.Note(3).Echeance = "12/03/2003"; },
         {"TodayText", "ClearDueList", "Evenements", "HideSplash", "Ligne:1:", "Ligne:2:",
          "Highlight:3:1", "Ligne:3:T3", "Ligne:4:", "Ligne:5:", "Ligne:6:", "Ligne:7:", kDue,
          "PanneauPremierPlan", "ShowDuePanel", kSound},
         ""},
        {"none due", [](TNoteBook&) {},
         Concat({{"TodayText", "ClearDueList", "Evenements", "HideDuePanel", "ShowSplash",
                  "Wait:3500", "HideSplash"},
                 AllHighlights(false)}),
         ""},
        {"no reminder choice stops after the evaluation",
         [](TNoteBook& b) {
             b.RappelIndex = -1;
             b.Note(3).Echeance = "12/03/2003";
         },
         {"TodayText", "ClearDueList"},
         ""},
        {"lead that is not an integer",
         [](TNoteBook& b) { b.Edval = ""; },
         {"TodayText"},
         "'' n'est pas une valeur entière correcte"},
        {"empty due date of note 4",
         [](TNoteBook& b) { b.Note(4).Echeance = ""; },
         {"TodayText", "ClearDueList"},
         "'' n'est pas une date correcte"},
        {"all seven due",
         [](TNoteBook& b) {
             // 68 days before today: a past date counts as due, so all the rows are filled.
             for (TNoteSlot& slot : b.Notes) {
                 slot.Echeance = "01/01/2003";
             }
         },
         {"TodayText",
          "ClearDueList",
          "Evenements",
          "HideSplash",
          "Highlight:1:1",
          "Ligne:1:T1",
          "Highlight:2:1",
          "Ligne:2:T2",
          "Highlight:3:1",
          "Ligne:3:T3",
          "Highlight:4:1",
          "Ligne:4:T4",
          "Highlight:5:1",
          "Ligne:5:T5",
          "Highlight:6:1",
          "Ligne:6:T6",
          "Highlight:7:1",
          "Ligne:7:T7",
          kDue,
          "PanneauPremierPlan",
          "ShowDuePanel",
          kSound},
         ""},
        {"notes 2 and 5 due, note 5 without a title",
         [](TNoteBook& b) {
             b.Note(2).Echeance = "10/03/2003";
             b.Note(5).Echeance = "11/03/2003";
             // The row text is then the same as for a note that is not due; only the Highlight:5:1
             // call shows that note 5 was found due.
             b.Note(5).Titre = "";
         },
         {"TodayText", "ClearDueList", "Evenements", "HideSplash", "Ligne:1:", "Highlight:2:1",
          "Ligne:2:T2", "Ligne:3:", "Ligne:4:", "Highlight:5:1",
          "Ligne:5:", "Ligne:6:", "Ligne:7:", kDue, "PanneauPremierPlan", "ShowDuePanel", kSound},
         ""},
    };
    for (const StartCase& c : cases) {
        Reset();
        c.setup(book);
        EXPECT_EQ(Run(&StartupFlow), c.error) << c.name;
        EXPECT_EQ(window.calls, c.calls) << c.name;
        EXPECT_EQ(book.Datejour, "10/03/2003") << c.name;  // refreshed before anything can fail
    }
}

// Day counts are stored note by note, not all at the end. Notes 1 to 3 get 9-10=-1, 10-10=0 and
// 13-10=3, the empty date of note 4 throws, and notes 4 to 7 keep the marker.
TEST_F(FlowTest, StartUpStoresDaysLeftUpToTheFailingNote) {
    Due(1, "09/03/2003");
    Due(2, "10/03/2003");
    Due(3, "13/03/2003");
    Due(4, "");
    EXPECT_EQ(Run(&StartupFlow), "'' n'est pas une date correcte");
    const char* want[] = {"-1", "0", "3", "old", "old", "old", "old"};
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).JoursRestants, want[k - 1]) << k;
    }
}

// Without a reminder choice the flow shows nothing, but still evaluates the notes: 20 March minus
// 10 March gives "10" in each slot.
TEST_F(FlowTest, NoReminderChoiceStillStoresEveryDaysLeft) {
    book.RappelIndex = -1;
    EXPECT_EQ(Run(&StartupFlow), "");
    for (const TNoteSlot& slot : book.Notes) {
        EXPECT_EQ(slot.JoursRestants, "10");
    }
}

// Days left are -1, 5, 3 and 32, then 10 for notes 5 to 7. The first pass highlights everything up
// to the lead of 5. The clearing pass then drops note 2, which is exactly at the lead, but keeps 1
// and 3. The past-date message comes last, and Surligne must match the final state.
TEST_F(FlowTest, ValidationWithANoteDatedYesterdayAndALeadOfFive) {
    book.ChoisirRappel(2);
    // Validation does not ask the window for today, so the test has to replace the old date left
    // by Reset.
    book.Datejour = "10/03/2003";
    Due(1, "09/03/2003");  // past
    Due(2, "15/03/2003");  // exactly the lead: highlighted, then cleared
    Due(3, "13/03/2003");  // due, stays highlighted
    Due(4, "11/04/2003");  // not due
    EXPECT_EQ(Run(&ValidationFlow), "");
    const Calls want = {"SauveConfig",
                        "Highlight:1:1",
                        "Highlight:2:1",
                        "Highlight:3:1",
                        kDue,
                        kSound,
                        "Highlight:2:0",
                        "Highlight:4:0",
                        "Highlight:5:0",
                        "Highlight:6:0",
                        "Highlight:7:0",
                        kPast};
    EXPECT_EQ(window.calls, want);
    EXPECT_TRUE(book.Note(1).Surligne);
    EXPECT_FALSE(book.Note(2).Surligne);
    EXPECT_TRUE(book.Note(3).Surligne);
}

// SauveConfig comes first even when the lead or the date cannot be converted, so the save has
// already happened when the error appears. In the second case a note is due and none is past, and
// no highlight is cleared, not even for the note exactly at the lead.
TEST_F(FlowTest, ValidationCases) {
    struct Case {
        const char* name;
        const char* datejour;
        const char* edval;
        const char* due1;
        Calls calls;
        std::string error;
    };
    const Case cases[] = {
        {"nothing due, nothing past", "10/03/2003", "2", "20/03/2003",
         Concat({{"SauveConfig"}, AllHighlights(false)}), ""},
        // Not refreshed from the clock: against 9 March, 11 March is 2 days away and due.
        {"uses the Datejour shown",
         "09/03/2003",
         "2",
         "11/03/2003",
         {"SauveConfig", "Highlight:1:1", kDue, kSound},
         ""},
        {"lead that is not an integer, after the save",
         "10/03/2003",
         "deux",
         "20/03/2003",
         {"SauveConfig"},
         "'deux' n'est pas une valeur entière correcte"},
        {"bad Datejour",
         "hier",
         "2",
         "20/03/2003",
         {"SauveConfig"},
         "'hier' n'est pas une date correcte"},
    };
    // There is no Reset here: each case sets the three inputs it depends on and clears the log,
    // while other book state carries over.
    for (const Case& c : cases) {
        book.Datejour = c.datejour;
        book.Edval = c.edval;
        Due(1, c.due1);
        window.calls.clear();
        EXPECT_EQ(Run(&ValidationFlow), c.error) << c.name;
        EXPECT_EQ(window.calls, c.calls) << c.name;
        EXPECT_EQ(book.Datejour, c.datejour) << c.name;
    }
}

// A note is due when its days left are at most the lead, with no lower limit: 12 March gives 2 and
// is due with lead 2, 13 March gives 3 and is not. With lead -1 even today's date, at 0 days, is
// not due.
TEST(CalculerEcheances, LeadBoundaries) {
    DateFixture f(2003, 3, 10);
    struct Case {
        const char* due;
        int lead;
        bool isDue;
        const char* daysLeft;
    };
    const Case cases[] = {
        {"12/03/2003", 2, true, "2"},      {"13/03/2003", 2, false, "3"},
        {"10/03/2003", 2, true, "0"},      {"09/03/2003", 2, true, "-1"},
        {"11/03/2003", 1, true, "1"},      {"12/03/2003", 1, false, "2"},
        {"01/01/1900", 1, true, "-37688"}, {"10/04/2003", 30, false, "31"},
        {"09/04/2003", 30, true, "30"},    {"10/03/2003", -1, false, "0"},
    };
    for (const Case& c : cases) {
        TNoteBook book(f.dates);
        book.Datejour = "10/03/2003";
        for (int k = 1; k <= kNoteCount; ++k) {
            book.Note(k).Echeance = c.due;
        }
        const TEcheances r = CalculerEcheances(book, c.lead);
        // The result array counts from 0 while Note counts from 1, so due[6] is note 7. All notes
        // share one date, so anyDue must agree with it.
        EXPECT_EQ(r.due[6], c.isDue) << c.due << " lead " << c.lead;
        EXPECT_EQ(r.anyDue, c.isDue) << c.due << " lead " << c.lead;
        EXPECT_EQ(book.Note(7).JoursRestants, c.daysLeft) << c.due;
    }
}

// An empty optional means that one of the three texts could not be used, which differs from false,
// a valid date beyond the lead. With lead 5, 15 March is 5 days away and gives true, 16 March is 6
// and gives false.
TEST(HighlightAfterDueDateChange, ComparesTheNewDateWithTheLead) {
    DateFixture f(2003, 3, 10);
    struct Case {
        const char* name;
        const char* datejour;
        const char* edval;
        const char* text;
        std::optional<bool> want;
    };
    const Case cases[] = {
        {"within the lead", "10/03/2003", "5", "15/03/2003", true},
        {"beyond the lead", "10/03/2003", "5", "16/03/2003", false},
        {"past", "10/03/2003", "5", "01/03/2003", true},
        {"being typed", "10/03/2003", "5", "15/0", std::nullopt},
        {"empty", "10/03/2003", "5", "", std::nullopt},
        {"no reference date", "", "5", "15/03/2003", std::nullopt},
        {"no lead", "10/03/2003", "", "15/03/2003", std::nullopt},
    };
    for (const Case& c : cases) {
        TNoteBook book(f.dates);
        book.Datejour = c.datejour;
        book.Edval = c.edval;
        EXPECT_EQ(HighlightAfterDueDateChange(book, c.text), c.want) << c.name;
    }
}

// The warning while hidden: the start-up check's rule on another day, the book untouched.
TEST_F(FlowTest, NotesDueOnAnotherDay) {
    Due(2, "11/03/2003");
    Due(5, "13/03/2003");
    Due(6, "01/03/2003");  // long past: still due
    // Copied before the first call, so the checks below can show that asking about another day
    // stores nothing in the book.
    const TNoteBook before = book;
    struct Case {
        const char* name;
        const char* today;
        std::vector<int> due;
    };
    // Results are note numbers counted from 1, in ascending order. Note 5, due on 13 March, is 3
    // days away on the 10th and 2 on the 11th, so it joins only in the second case.
    const Case cases[] = {
        {"the day before: two days ahead is due", "10/03/2003", {2, 6}},
        {"after midnight a third note falls due", "11/03/2003", {2, 5, 6}},
        {"long before", "01/01/2003", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DueNotesOn(book, c.today), c.due) << c.name;
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        EXPECT_EQ(book.Note(k).JoursRestants, before.Note(k).JoursRestants) << k;
        EXPECT_EQ(book.Note(k).Surligne, before.Note(k).Surligne) << k;
    }
    EXPECT_EQ(book.Datejour, before.Datejour);

    book.RappelIndex = -1;  // the check warns of nothing without a choice
    EXPECT_EQ(DueNotesOn(book, "11/03/2003"), std::vector<int>{});
    // Puts the 2-day choice back, so that the empty date is met with the check active; here the
    // error reaches the caller.
    book.ChoisirRappel(1);
    Due(4, "");
    EXPECT_THROW(DueNotesOn(book, "11/03/2003"), EConvertError);
}

}  // namespace
}  // namespace veltrac
