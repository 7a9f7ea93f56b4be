"""A large notes file saved by stop requests, each save killed outright: as soon as its
temporary file appears (in the middle of the save), or at once. Every start after that finds
both files whole, and no temporary file of a killed save is left once it has started."""

import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (DUE_MESSAGE, NOW, TODAY, check, check_equal, notes_lines,  # noqa: E402
                         one_due_settings, run, windows_1252)

# About 1 MB: writing it takes long enough to be cut.
NOTES = {k: [f"ligne {i} de la note {k} " + "x" * 40 for i in range(2500)] for k in range(1, 8)}
# When each save is killed: at its temporary file's first sight, or with no wait at all.
MIDWAY, AT_ONCE = "midway", "at once"
KILLS = (MIDWAY, MIDWAY, AT_ONCE)


def temporaries(folder):
    return sorted(p.name for p in folder.iterdir() if ".tmp" in p.name)


def wait_for_check(program):
    _, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the message box says {texts!r}")


def test(program):
    notes = windows_1252(notes_lines(NOTES))
    program.write("Notes.not", notes)
    settings = {one_due_settings(), one_due_settings(TODAY)}
    program.write("Veltrac.ini", one_due_settings())

    left_behind = 0
    for when in KILLS:
        program.start(NOW)
        wait_for_check(program)
        check_equal(temporaries(program.folder), [], "temporary files once started")
        program.process.send_signal(signal.SIGTERM)
        while when == MIDWAY and program.running() and not temporaries(program.folder):
            time.sleep(0.001)
        program.process.send_signal(signal.SIGKILL)
        program.wait_exit()
        left_behind += len(temporaries(program.folder))
        check((program.folder / "Notes.not").read_bytes() == notes, "the notes file is torn")
        check((program.folder / "Veltrac.ini").read_bytes() in settings,
              "the settings file is torn")

    # Whether or not a kill landed inside a save, a start removes what one leaves.
    program.write(".Notes.not.tmp123456", notes[:1000])
    program.write(".Veltrac.ini.tmp654321", b"[Date du jour]")
    program.start(NOW)
    wait_for_check(program)
    check_equal(temporaries(program.folder), [], "temporary files once started")
    print(f"temporary files left by the killed saves: {left_behind}")


if __name__ == "__main__":
    sys.exit(run(test))
