/*
 * Checks that dates stored in one locale's short form keep their day when the program runs under
 * another. The first test converts stored text in memory, given the form recorded with it; the
 * second goes through the settings file, where each save records the form the next start reads
 * with; the third checks the message for dates that no accepted form could read. Each run has its
 * own fixed clock, so results do not depend on the day the tests run.
 */
#include "core/DateForm.h"
#include "core/FileSession.h"
#include "core/Settings.h"

#include "DateFixture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace veltrac {
namespace {

using test::Day;
using test::TestFolder;

// The short date forms of a few locales, as the system gives them.
TLocaleDates Form(const std::string& locale) {
    // Some patterns have a two-digit year, yet the tests below expect four digits, as in M/d/yyyy
    // for en_US. A locale missing from the map makes at() throw, so a new case must be added here
    // first.
    static const std::map<std::string, std::string> patterns = {
        {"fr_FR", "dd/MM/yyyy"}, {"en_US", "M/d/yy"},     {"de_DE", "dd.MM.yy"},
        {"fr_CA", "yyyy-MM-dd"}, {"ja_JP", "yyyy/MM/dd"}, {"fr_BE", "d/MM/yy"},
    };
    // French month names serve every locale here, since the patterns write the month in digits
    // only.
    return TLocaleDates::FromShortPattern(patterns.at(locale),
                                          TLocaleDates::French().shortMonthNames,
                                          TLocaleDates::French().longMonthNames);
}

// A run under one locale, today 10 March 2026.
struct TRun {
    // Members are built in the order of their declaration: the clock must stay before dates, and
    // dates before the book, because each is passed to the next one's constructor.
    explicit TRun(const std::string& locale) : dates(Form(locale), clock) {}
    TFixedClock clock{Day(2026, 3, 10)};
    TDateText dates;
    TNoteBook book{dates};
};

TEST(DateForm, StoredDatesAreReadInTheFormTheyWereWrittenIn) {
    struct Case {
        const char* name;
        const char* run;
        std::optional<std::string> written;  // the recorded form
        const char* stored;
        const char* read;
        bool unread;
    };
    // The recorded form is tried before the run's own. Under en_US with dd/MM/yyyy recorded,
    // "04/05/2026" is 4 May and becomes 5/4/2026, while "12/25/2026" has no month 25 in that form,
    // is read in the run's form and stays as it is. Text that cannot be read is kept unchanged and
    // reported, so nothing the user typed is lost.
    const Case cases[] = {
        {"French file under en_US", "en_US", "dd/MM/yyyy", "07/03/2026", "3/7/2026", false},
        {"French file under de_DE", "de_DE", "dd/MM/yyyy", "05/03/2026", "05.03.2026", false},
        {"French file under fr_CA", "fr_CA", "dd/MM/yyyy", "05/03/2026", "2026-03-05", false},
        {"en_US file under fr_FR", "fr_FR", "M/d/yyyy", "3/7/2026", "07/03/2026", false},
        {"de_DE file under fr_FR", "fr_FR", "dd.MM.yyyy", "05.03.2026", "05/03/2026", false},
        {"fr_CA file under fr_FR", "fr_FR", "yyyy-MM-dd", "2026-03-05", "05/03/2026", false},
        {"ja_JP file under en_US", "en_US", "yyyy/MM/dd", "2026/03/05", "3/5/2026", false},
        {"no year, read in the year of the run", "fr_CA", "dd/MM/yyyy", "5/3", "2026-03-05", false},
        // Older files and files of this form are read as they are, not rewritten.
        {"no form recorded", "fr_FR", std::nullopt, "5/3/26", "5/3/26", false},
        {"the run's form", "en_US", "M/d/yyyy", "03/07/26", "03/07/26", false},
        {"a form of another locale with the same pattern", "fr_BE", "d/MM/yyyy", "5/03/2026",
         "5/03/2026", false},
        // Both forms read it: it was written in the recorded one.
        {"ambiguous: the recorded form wins", "en_US", "dd/MM/yyyy", "04/05/2026", "5/4/2026",
         false},
        // Written by an older copy under this run's locale into a file that has the key.
        {"only the run's form reads it", "en_US", "dd/MM/yyyy", "12/25/2026", "12/25/2026", false},
        {"a recorded form that cannot be read counts as none", "en_US", "jour/mois", "3/7/2026",
         "3/7/2026", false},
        {"no French file form under de_DE", "de_DE", std::nullopt, "05/03/2026", "05/03/2026",
         true},
        {"no known form", "fr_FR", "M/d/yyyy", "2026.03.05", "2026.03.05", true},
        {"no such day", "fr_FR", "dd/MM/yyyy", "31/02/2026", "31/02/2026", true},
    };
    for (const Case& c : cases) {
        TRun run(c.run);
        // The same text goes into a note and into the book's own date, to show that both are
        // converted but that only the note's is reported.
        run.book.Note(4).Echeance = c.stored;
        run.book.Datejour = c.stored;
        const std::vector<TUnreadDate> unread = ConvertStoredDates(run.book, c.written);
        EXPECT_EQ(run.book.Note(4).Echeance, c.read) << c.name;
        EXPECT_EQ(run.book.Datejour, c.read) << c.name;  // converted alike, never listed
        // An unread date is listed with its slot and the stored text, here slot 4; otherwise the
        // list must be empty.
        const std::vector<TUnreadDate> told =
            c.unread ? std::vector<TUnreadDate>{{4, c.stored}} : std::vector<TUnreadDate>{};
        EXPECT_EQ(unread, told) << c.name;
        EXPECT_EQ(run.book.Note(1).Echeance, "") << c.name;  // no date, not one to report
    }
}

// Saved under one locale, read under another and saved again, read under the first: each
// start finds every due date on its day, in its own form.
TEST(DateForm, AFileMovesBetweenLocalesAndBack) {
    TestFolder dir;
    TRun fr("fr_FR");
    // 7 March and 12 March would also be valid as 3 July and 3 December in month-first order, so a
    // wrong choice of form changes the day without any error. 25 December has only one reading.
    fr.book.Datejour = "10/03/2026";
    fr.book.Note(1).Echeance = "07/03/2026";
    fr.book.Note(2).Echeance = "12/03/2026";
    fr.book.Note(7).Echeance = "25/12/2026";
    SauveConfig(fr.book, dir.Path());
    // The form has to be in the file along with the dates, or the next run could not tell which
    // order they were written in.
    EXPECT_NE(dir.Read("Veltrac.ini").find("[Dates]\r\nShortDateFormat=dd/MM/yyyy\r\n"),
              std::string::npos);

    // Each row is a locale, then the due dates expected for notes 1, 2 and 7 under it.
    const char* const moves[][4] = {
        {"en_US", "3/7/2026", "3/12/2026", "12/25/2026"},
        {"de_DE", "07.03.2026", "12.03.2026", "25.12.2026"},
        {"fr_CA", "2026-03-07", "2026-03-12", "2026-12-25"},
        {"ja_JP", "2026/03/07", "2026/03/12", "2026/12/25"},
        {"fr_FR", "07/03/2026", "12/03/2026", "25/12/2026"},
    };
    // The order of the rows matters: each run reads the file that the previous one saved, and the
    // last row is back to the form of the first save.
    for (const auto& move : moves) {
        TRun run(move[0]);
        TFileSession session(dir.Path());
        session.Read(run.book);
        EXPECT_TRUE(session.UnreadDates().empty()) << move[0];
        EXPECT_EQ(run.book.Note(1).Echeance, move[1]) << move[0];
        EXPECT_EQ(run.book.Note(2).Echeance, move[2]) << move[0];
        EXPECT_EQ(run.book.Note(7).Echeance, move[3]) << move[0];
        // Reading the text back as a day catches a date that looks right but that the run's own
        // form would take for another day.
        EXPECT_EQ(run.dates.ToDay(run.book.Note(2).Echeance), Day(2026, 3, 12)) << move[0];
        session.Save(run.book);
        // The save replaces the recorded form with this run's; if the old one stayed, the next
        // move would read the new text in the wrong order.
        EXPECT_NE(dir.Read("Veltrac.ini")
                      .find("ShortDateFormat=" + run.dates.Locale().shortDateFormat + "\r\n"),
                  std::string::npos)
            << move[0];
    }
}

TEST(DateForm, UnreadDatesAreToldWithTheirNotesAndWhatToDo) {
    TRun run("fr_FR");
    run.book.Note(2).Titre = "Courses";
    // One unread date gets a sentence of its own, naming the note by number and title. The sample
    // date is the clock's 10 March 2026 written in the run's form.
    EXPECT_EQ(UnreadDatesMessage(run.book, {{2, "2026.03.05"}}),
              "L'échéance « 2026.03.05 » de la note 2 « Courses » n'est pas une date que Veltrac "
              "sache lire (il les écrit ainsi : 10/03/2026). Indiquez-la de nouveau sur la page "
              "de la note, puis validez : d'ici là, Veltrac ne peut signaler aucune note à "
              "échéance.");
    // Several dates are listed one to a line. Note 5 has no title, so its line goes straight from
    // the number to the stored text.
    EXPECT_EQ(UnreadDatesMessage(run.book, {{2, "2026.03.05"}, {5, "demain"}}),
              "Ces échéances ne sont pas des dates que Veltrac sache lire (il les écrit ainsi : "
              "10/03/2026) :\n"
              "    note 2 « Courses » : « 2026.03.05 »\n"
              "    note 5 : « demain »\n"
              "Indiquez-les de nouveau sur la page de chaque note, puis validez : d'ici là, "
              "Veltrac ne peut signaler aucune note à échéance.");
}

}  // namespace
}  // namespace veltrac
