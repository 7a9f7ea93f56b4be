"""Plasma 5.27 on Wayland with a real print queue (run_e2e.sh --printer): the print dialog lies
centred over the window, which KWin does for a dialog of the window (its transient parent)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import print_dialog_centred_over_window, run_cases  # noqa: E402

CASES = [("print_dialog_centred_over_window", print_dialog_centred_over_window)]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
