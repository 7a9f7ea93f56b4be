// Runs the start-up check of a ready main window a fixed number of times, for an instruction
// count under callgrind (--toggle-collect on TForm1::FormShow): a figure that, unlike a time,
// does not change with the machine's load.
//   startup_check_count DUE_IN_DAYS RUNS
#include "BenchData.h"
#include "Harness.h"
#include "QuietOffscreen.h"

#include "core/Settings.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veltrac::bench::SilenceOffscreenRaiseWarning();
    const int dueInDays = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;

    veltrac::test::Harness h;
    veltrac::TNoteBook book(h.dates);
    veltrac::bench::FillBook(book, dueInDays);
    veltrac::SauveConfig(book, h.dir.path().toStdString());
    h.Create();
    for (int i = 0; i < runs; ++i) {
        h.form->FormShow();
    }
    std::cout << runs << " checks, " << h.journal.size() << " journal entries\n";
    return 0;
}
