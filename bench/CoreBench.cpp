// The note book's own work, without any window: reading both files at start-up, the two
// due-date passes, saving (in memory and through to the disk), and the two date readers.
#include "BenchData.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/Cp1252.h"
#include "core/DateText.h"
#include "core/Echeances.h"
#include "core/FileSession.h"
#include "core/NotesFile.h"
#include "core/ProfileFile.h"
#include "core/Settings.h"
#include "dateedit/model/EzDateParser.h"

#include <benchmark/benchmark.h>

namespace {

using namespace veltrac;
using namespace veltrac::bench;

const TFixedClock kClock(Today());
const TDateText kDates(TLocaleDates::French(), kClock);

// A folder holding the settings and notes files as the program writes them.
struct TSavedBook {
    test::TestFolder folder;
    TNoteBook book{kDates};
    TSavedBook() {
        FillBook(book);
        SauveConfig(book, folder.Path());
    }
    std::string Bytes(const char* name) const { return folder.Read(name); }
};

// ---- start-up reading ------------------------------------------------------------------

void BM_LitConfig(benchmark::State& state) {
    const TSavedBook saved;
    for (auto _ : state) {
        TNoteBook book(kDates);
        benchmark::DoNotOptimize(LitConfig(book, saved.folder.Path()));
    }
}
BENCHMARK(BM_LitConfig);

void BM_ParseNotesText(benchmark::State& state) {
    const TSavedBook saved;
    const std::string bytes = saved.Bytes(kNotesFileName);
    for (auto _ : state) {
        TNoteBook book(kDates);
        benchmark::DoNotOptimize(ParseNotesText(Cp1252ToUtf8(bytes), book));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseNotesText);

void BM_ProfileRead21Keys(benchmark::State& state) {
    const TSavedBook saved;
    const std::string bytes = saved.Bytes(kSettingsFileName);
    using namespace settings_keys;
    for (auto _ : state) {
        const TProfileFile ini(bytes);
        benchmark::DoNotOptimize(ini.ReadString(kDateSection, kDatejour, ""));
        benchmark::DoNotOptimize(ini.ReadString(kValeurSection, kValeurEcheance, ""));
        benchmark::DoNotOptimize(ini.ReadInteger(kOptionsSection, kCouleurFond, 0));
        benchmark::DoNotOptimize(ini.ReadString(kOptionsSection, kPoliceNom, ""));
        benchmark::DoNotOptimize(ini.ReadInteger(kOptionsSection, kPoliceCouleur, 0));
        benchmark::DoNotOptimize(ini.ReadInteger(kOptionsSection, kPoliceTaille, 0));
        for (int k = 1; k <= kNoteCount; ++k) {
            benchmark::DoNotOptimize(ini.ReadString(kEcheanceSection, DatNKey(k), ""));
        }
        for (int k = 1; k <= kNoteCount; ++k) {
            benchmark::DoNotOptimize(ini.ReadString(kTitreSection, TitreKey(k), ""));
        }
        benchmark::DoNotOptimize(ini.ReadInteger(kConfigurationSection, kRappel, 1));
    }
}
BENCHMARK(BM_ProfileRead21Keys);

void BM_NormaliserEcheances(benchmark::State& state) {
    TNoteBook book(kDates);
    FillBook(book);
    for (auto _ : state) {
        book.NormaliserEcheances();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NormaliserEcheances);

void BM_CalculerEcheances(benchmark::State& state) {
    TNoteBook book(kDates);
    FillBook(book, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculerEcheances(book, 2));
    }
}
BENCHMARK(BM_CalculerEcheances);

// ---- saving ------------------------------------------------------------------------------

// Both files through to the disk: two new files, each written, flushed with fsync and
// renamed, then the folder flushed. Wall time, since the flush waits for the disk.
void BM_SauveConfig_Disk(benchmark::State& state) {
    TSavedBook saved;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SauveConfig(saved.book, saved.folder.Path()));
    }
}
BENCHMARK(BM_SauveConfig_Disk)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The running program's save: as above, each file first read back whole and compared with
// what the session read or last wrote, so that another writer's version is never lost.
void BM_SessionSave_Disk(benchmark::State& state) {
    TSavedBook saved;
    TFileSession session(saved.folder.Path());
    TNoteBook read(kDates);
    session.Read(read);
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.Save(saved.book));
    }
}
BENCHMARK(BM_SessionSave_Disk)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The in-memory part of a save of the settings: parse the old file, 21 writes, the bytes.
void BM_SauveConfig_ProfileWrites(benchmark::State& state) {
    const TSavedBook saved;
    const std::string old = saved.Bytes(kSettingsFileName);
    const TNoteBook& book = saved.book;
    using namespace settings_keys;
    for (auto _ : state) {
        TProfileFile ini(old);
        ini.WriteString(kDateSection, kDatejour, book.Datejour);
        ini.WriteString(kValeurSection, kValeurEcheance, book.Edval);
        ini.WriteInteger(kOptionsSection, kCouleurFond, book.CouleurFond);
        ini.WriteString(kOptionsSection, kPoliceNom, book.PoliceNom);
        ini.WriteInteger(kOptionsSection, kPoliceCouleur, book.PoliceCouleur);
        ini.WriteInteger(kOptionsSection, kPoliceTaille, book.PoliceTaille);
        for (int k = 1; k <= kNoteCount; ++k) {
            ini.WriteString(kEcheanceSection, DatNKey(k), book.Note(k).Echeance);
        }
        for (int k = 1; k <= kNoteCount; ++k) {
            ini.WriteString(kTitreSection, TitreKey(k), book.Note(k).Titre);
        }
        ini.WriteInteger(kConfigurationSection, kRappel, book.RappelIndex);
        benchmark::DoNotOptimize(ini.Bytes());
    }
}
BENCHMARK(BM_SauveConfig_ProfileWrites);

// The in-memory part of a save of the notes: the tagged lines and their encoding.
void BM_SauveConfig_NotesEncoding(benchmark::State& state) {
    TNoteBook book(kDates);
    FillBook(book);
    for (auto _ : state) {
        std::string text;
        for (const std::string& line : NotesFileLines(book)) {
            text += line;
            text += "\r\n";
        }
        benchmark::DoNotOptimize(Utf8ToCp1252(text));
    }
}
BENCHMARK(BM_SauveConfig_NotesEncoding);

// ---- dates -------------------------------------------------------------------------------

void BM_DateText_ToDay(benchmark::State& state) {
    const std::string texts[] = {"10/03/2003", " 1/4/2003 ", "31/12/9999", "14/2", "29/02/04"};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(kDates.ToDay(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_DateText_ToDay);

void BM_ParseEzDate(benchmark::State& state) {
    const auto& months = TLocaleDates::French().shortMonthNames;
    const std::string texts[] = {"14/2", "14 02 03", "3 mars 2003", "31/02", "14 FEVRIER 2003"};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(
                ParseEzDate(text, fdo_DMY, {fdr_Month, fdr_Day}, Today(), months));
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_ParseEzDate);

}  // namespace

BENCHMARK_MAIN();
