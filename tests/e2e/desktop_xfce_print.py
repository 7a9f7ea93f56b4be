"""XFCE 4.18 on an X server with a real print queue (run_e2e.sh --printer): the print dialog
lies centred over the window, its frame drawn by xfwm4 as the window's is."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import print_dialog_centred_over_window, run_cases  # noqa: E402

CASES = [
    ("print_dialog_centred_over_window",
     lambda program: print_dialog_centred_over_window(program, shot="desktop-xfce-print")),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
