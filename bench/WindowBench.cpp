// The main window on the offscreen platform with fake desktop services (no real wait, modal
// box or sound): its start-up, the check that runs each time it comes back from the tray
// icon, and the displayed lines of the note areas that every save computes.
#include "BenchData.h"
#include "Harness.h"
#include "QuietOffscreen.h"

#include "core/Settings.h"
#include "ui/text/TextAreaLines.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

using namespace veltrac;
using namespace veltrac::bench;

// A harness whose folder holds the files of a realistic book; note 1 is due in
// `firstDueInDays` days (the reminder lead is 2 days).
struct TWindow {
    test::Harness h;
    explicit TWindow(int firstDueInDays) {
        TNoteBook book(h.dates);
        FillBook(book, firstDueInDays);
        SauveConfig(book, h.dir.path().toStdString());
    }
};

constexpr int kNoneDue = 20;
constexpr int kOneDue = 1;

// Creating the window, reading the files, the start-up check: what the user waits for
// between starting the program and seeing its window (less the splash's 3.5 s).
void BM_WindowStart(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.h.Create();
        w.h.form->FormShow();
        state.PauseTiming();
        w.h.form.reset();
        w.h.splash.reset();
        w.h.journal.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowStart)
    ->ArgName("due_in_days")
    ->Arg(kNoneDue)
    ->Arg(kOneDue)
    ->Unit(benchmark::kMillisecond);

// The start-up check alone, as on every return from the tray icon.
void BM_StartupCheck(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    w.h.Create();
    for (auto _ : state) {
        w.h.form->FormShow();
        w.h.journal.clear();
    }
}
BENCHMARK(BM_StartupCheck)
    ->ArgName("due_in_days")
    ->Arg(kNoneDue)
    ->Arg(kOneDue)
    ->Unit(benchmark::kMicrosecond);

// The displayed lines of the seven note areas, each holding one paragraph of the given
// length, as a save computes them.
void BM_DisplayedLines_SevenNotes(benchmark::State& state) {
    TWindow w(kNoneDue);
    w.h.Create();
    std::vector<QPlainTextEdit*> areas;
    for (int k = 1; k <= kNoteCount; ++k) {
        auto* area = w.h.Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k));
        area->setPlainText(
            QString::fromStdString(LongParagraph(static_cast<std::size_t>(state.range(0)), k)));
        areas.push_back(area);
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const QPlainTextEdit* area : areas) {
            lines += DisplayedLines(*area).size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DisplayedLines_SevenNotes)
    ->ArgName("chars_each")
    ->Arg(300)
    ->Arg(3000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

// The main window up with a large book: about `bytes` of notes in lines of 40 characters.
struct TLargeWindow {
    test::Harness h;
    QPlainTextEdit* memo = nullptr;
    explicit TLargeWindow(std::size_t bytes) {
        TNoteBook book(h.dates);
        FillLargeBook(book, bytes);
        SauveConfig(book, h.dir.path().toStdString());
        h.Start();
        static_cast<void>(QTest::qWaitForWindowExposed(h.form.get()));
        memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    }
};

constexpr std::int64_t kOneMegabyte = 1 << 20;

// The first save after the window came up with a large book: both files written (flushed with
// fsync and renamed), every note's displayed lines worked out.
void BM_FirstSaveLargeBook(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<TLargeWindow>(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        w->h.form->Saver().Save();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSaveLargeBook)
    ->ArgName("bytes")
    ->Arg(kOneMegabyte)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A save after one character typed into note 1 of a large book, the window up and saved once
// before: only the paragraph typed into is laid out again.
void BM_SaveAfterTyping(benchmark::State& state) {
    TLargeWindow w(static_cast<std::size_t>(state.range(0)));
    w.h.form->Saver().Save();
    QTextCursor typing(w.memo->document());
    typing.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        state.PauseTiming();
        typing.insertText(QStringLiteral("a"));
        state.ResumeTiming();
        w.h.form->Saver().Save();
    }
}
BENCHMARK(BM_SaveAfterTyping)
    ->ArgName("bytes")
    ->Arg(kOneMegabyte)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SilenceOffscreenRaiseWarning();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
