"""GNOME 43 on Wayland with a real print queue (run_e2e.sh --printer): the print dialog lies
centred over the window, as the message boxes do there, which GNOME does only for a dialog it
is told is a modal one of the window."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import print_dialog_centred_over_window, run_cases  # noqa: E402

# No picture: GNOME Shell is still scaling an attached dialog in when it is in the window list,
# and a picture taken then shows the window alone.
CASES = [("print_dialog_centred_over_window", print_dialog_centred_over_window)]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
