"""Data files that are not plain files: the notes file a FIFO no one writes, the settings file
a link to /dev/zero. The start neither hangs nor reads without end: it names each file in its
box, and a stop leaves both alone and keeps what the window holds as a recovery copy."""

import os
import signal
import stat
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import NOW, check, check_equal, run  # noqa: E402


def test(program):
    os.mkfifo(program.folder / "Notes.not")
    os.symlink("/dev/zero", program.folder / "Veltrac.ini")
    program.start(NOW)
    for name in ("Notes.not", "Veltrac.ini"):
        alert, texts = program.wait_alert()
        expected = f"Impossible d'ouvrir le fichier {program.folder / name}"
        check(any(expected in t for t in texts), f"the box says {texts!r}, not {expected!r}")
        program.answer_alert(alert)
    program.process.send_signal(signal.SIGTERM)
    check_equal(program.wait_exit(), 0, "exit code of the stop")
    check(stat.S_ISFIFO(os.lstat(program.folder / "Notes.not").st_mode), "the FIFO was replaced")
    check_equal(os.readlink(program.folder / "Veltrac.ini"), "/dev/zero", "the settings link")
    copies = list((program.data_home / "Veltrac" / "recovery").iterdir())
    check_equal(len(copies), 1, "recovery copies")
    check((copies[0] / "Notes.not").is_file(), "the copy holds no notes file")


if __name__ == "__main__":
    sys.exit(run(test))
