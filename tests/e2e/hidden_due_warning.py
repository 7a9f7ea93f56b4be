"""The installed program hidden in the notification area over midnight: nothing is said before
midnight; after it, the note that has fallen due is announced once by a desktop notification
(our own notification service on the test's bus) with the alarm, and the window stays hidden.
A left press on the icon then brings the window up with the usual due message."""

import sys
import time
from datetime import datetime
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import (DUE_MESSAGE, NotificationService, check, check_equal,  # noqa: E402
                         click, click_at, notes_lines, run, settings_lines, wait_for,
                         windows_1252)

# Half a minute before midnight: time enough to start and hide first.
NOW = "2003-03-10 23:59:30"
MIDNIGHT = datetime(2003, 3, 11)
# With a lead of 2 days, the dentist (13 March) falls due on the 11th, the rest later. Its
# title holds characters that the service's body markup would take for its own.
DATES = {k: "20/04/2003" for k in range(1, 8)} | {3: "13/03/2003"}
TITLES = {3: "Dents & <co>", 5: "Vacances"}
NOTES = {3: ["Cabinet du Dr Martin"]}


class FakeClock:
    """The program's clock, seen from here: it started at NOW when the program did, so this
    reading is never earlier than the program's own."""

    def __init__(self):
        self.start = time.monotonic()

    def now(self):
        return datetime.fromisoformat(NOW).timestamp() + time.monotonic() - self.start

    def before_midnight(self):
        return self.now() < MIDNIGHT.timestamp()


def test(program, recorder):
    program.write("Veltrac.ini", windows_1252(settings_lines("10/03/2003", DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    service = NotificationService(program.folder.parent, program.pid_file.parent)
    try:
        clock = FakeClock()
        program.start(NOW)
        wait_for("the main window on screen", program.main_window_mapped)
        click(program.control(HIDE_BUTTON))
        wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
        check(clock.before_midnight(), "the program was hidden only after midnight: too slow")
        sound_from = recorder.position()

        # Hidden over midnight: the first notification must come after it.
        notification = wait_for("a notification after midnight",
                                lambda: service.notifications(), timeout=60 + 30)
        check(not clock.before_midnight(), "notified before midnight")
        first = notification[0]
        check_equal(first["summary"], "Veltrac", "notification title")
        check_equal(first["body"], f"{DUE_MESSAGE}\nDents &amp; &lt;co&gt;", "notification text")
        check_equal(first["app_name"], "Veltrac", "notification's program")
        check_equal(first["hints"].get("desktop-entry"), "veltrac", "notification's entry")
        check("default" in first["actions"], "the notification cannot be clicked")
        wait_for("the alarm", lambda: recorder.sounding(sound_from))
        check(not program.main_window_mapped(), "the window came up by itself")

        # Once: a moment later there is still just the one, and the window is still hidden.
        time.sleep(2)
        check_equal(len(service.notifications()), 1, "notifications")
        check(not program.main_window_mapped(), "the window came up by itself")

        # The icon brings the window up, through the usual check.
        x, y, width, height = wait_for("the icon in the notification area", program.tray_icon)
        wait_for("the end of the alarm", lambda: recorder.quiet_for(0.5))
        click_at(x + width // 2, y + height // 2)
        alert, texts = program.wait_alert()
        check(DUE_MESSAGE in texts, f"the message box says {texts!r}")
        sound_from = recorder.position()
        program.answer_alert(alert)
        wait_for("the main window on screen", program.main_window_mapped)
        wait_for("the check's alarm", lambda: recorder.sounding(sound_from))
        # The notification is taken back, its news being on screen now.
        wait_for("the notification withdrawn", lambda: service.calls("CloseNotification"))
        check_equal(service.calls("CloseNotification")[0]["id"], first["id"],
                    "notification withdrawn")

        # (Qt's sound back end may abort the process that ends while it plays.)
        wait_for("the end of the alarm", lambda: recorder.quiet_for(0.5))
        program.close()
        check_equal(program.wait_exit(), 0, "exit code of the program")
    finally:
        service.stop()


if __name__ == "__main__":
    sys.exit(run(test))
