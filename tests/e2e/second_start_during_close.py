"""A second start while the first program is closing: the second waits for the first to end,
then starts normally on the files the first saved.

The first's close is held at a known point by a lease on the settings file (as a file server
holds one): the close, its notes file written, waits to open the settings file until the lease
is given back."""

import fcntl
import os
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, TODAY, check, check_equal, check_file, notes_lines,  # noqa: E402
                         one_due_settings, run, wait_for, windows_1252)

F_SETLEASE = 1024
F_GETLEASE = 1025
NOTES = {2: ["Rendez-vous"]}


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)
    program.answer_due_warning()

    # The kernel tells a lease holder with SIGIO that someone opens the file.
    signal.signal(signal.SIGIO, lambda *_: None)
    lease = os.open(program.folder / "Veltrac.ini", os.O_RDONLY)
    try:
        fcntl.fcntl(lease, F_SETLEASE, fcntl.F_WRLCK)
    except OSError as error:
        os.close(lease)
        print(f"SKIP: no file lease here ({error}): the close cannot be held")
        sys.exit(77)
    try:
        program.close()
        wait_for("the close to reach the settings file",
                 lambda: fcntl.fcntl(lease, F_GETLEASE) != fcntl.F_WRLCK)
        check(program.running(), "the first program ended during its close")

        second = program.start_another(NOW)
        second_log = program.log_path.with_suffix(".second.log")
        wait_for("the second start to find the folder held",
                 lambda: "another Veltrac holds this folder" in second_log.read_text())
    finally:
        fcntl.fcntl(lease, F_SETLEASE, fcntl.F_UNLCK)
        os.close(lease)

    check_equal(program.wait_exit(), 0, "exit code of the first program")
    check_file(program.folder / "Veltrac.ini", one_due_settings(TODAY),
               "settings file saved by the first program")
    check(second.poll() is None,
          f"the second start ended (exit code {second.returncode}) instead of starting")

    # The second is now the folder's program: it starts as any start does.
    program.process = second
    program.pid_file.write_text(str(second.pid))
    program.answer_due_warning()
    program.process.send_signal(signal.SIGTERM)
    check_equal(program.wait_exit(), 0, "exit code of the second program")


if __name__ == "__main__":
    sys.exit(run(test))
