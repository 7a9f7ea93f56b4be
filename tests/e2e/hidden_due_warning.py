"""The installed program hidden in the notification area over midnight: nothing is said before
midnight; after it, the note that has fallen due is announced once by a desktop notification
(our own notification service on the test's bus) with the alarm, and the window stays hidden.
A left press on the icon then brings the window up with the usual due message.

The program's clock is set by the test as it goes (libfaketime's clock file): to a few seconds
before midnight just before the window is hidden, so that the program's watch of the days is
set then and runs out a few seconds later."""

import os
import re
import sys
import time
from datetime import datetime, timedelta
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import (DUE_MESSAGE, Failure, NotificationService, check,  # noqa: E402
                         check_equal, click, click_at, notes_lines, run, settings_lines,
                         wait_for, windows_1252)

START = datetime(2003, 3, 10, 23, 50)
MIDNIGHT = datetime(2003, 3, 11)
# How far before midnight the program's clock is set as the window is hidden: more on each
# try, should the program have been too slow to hide before its clock reached midnight.
LEADS = (2, 4, 8, 16, 32)
# With a lead of 2 days, the dentist (13 March) falls due on the 11th, the rest later. Its
# title holds characters that the service's body markup would take for its own.
DATES = {k: "20/04/2003" for k in range(1, 8)} | {3: "13/03/2003"}
TITLES = {3: "Dents & <co>", 5: "Vacances"}
NOTES = {3: ["Cabinet du Dr Martin"]}


class ProgramClock:
    """The program's wall clock, set from here: libfaketime reads the file at each reading of
    the wall clock, and the clock starts at the moment written there when the program first
    reads it after the change, then runs. Read here, it is never earlier than the program's
    own, since the program reads the new moment no sooner than it was written."""

    def __init__(self, folder):
        self.path = folder / "clock"

    def environment(self):
        return {"FAKETIME": None, "FAKETIME_TIMESTAMP_FILE": str(self.path),
                "FAKETIME_NO_CACHE": "1",
                # The program's timers keep to the real clock while its wall clock is moved.
                "FAKETIME_DONT_FAKE_MONOTONIC": "1"}

    def set(self, moment):
        # Renamed into place: a half-written file would end the program.
        scratch = self.path.with_suffix(".new")
        scratch.write_text(f"@{moment:%Y-%m-%d %H:%M:%S}\n")
        self.base, self.set_at = moment.timestamp(), time.monotonic()
        os.replace(scratch, self.path)

    def now(self):
        return self.base + time.monotonic() - self.set_at

    def before_midnight(self):
        return self.now() < MIDNIGHT.timestamp()


def day_watch(pid):
    """The program's timer on the wall clock, set for a moment (not relative, cancelled when
    the clock is set): how long until it runs out, in seconds, or None while it is not set."""
    fds = Path(f"/proc/{pid}/fd")
    for fd in fds.iterdir():
        try:
            if os.readlink(fd) != "anon_inode:[timerfd]":
                continue
            info = Path(f"/proc/{pid}/fdinfo/{fd.name}").read_text()
        except OSError:
            continue  # closed meanwhile
        fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
        if fields.get("clockid", "").strip() != "0":
            continue
        if int(fields.get("settime flags", "0"), 8) != 3:
            continue
        seconds, nanoseconds = map(int, re.findall(r"-?\d+", fields["it_value"]))
        return seconds + nanoseconds / 1e9
    return None


def hide_before_midnight(program, clock, service, recorder):
    """Hides the window with the program's clock a little before midnight, and checks that its
    watch of the days is then set for that midnight. Returns how many notifications came before
    and where the sound recording stood."""
    for lead in LEADS:
        hide = program.control(HIDE_BUTTON)
        notified, sound_from = len(service.notifications()), recorder.position()
        clock.set(MIDNIGHT - timedelta(seconds=lead))
        set_at = clock.set_at
        click(hide)
        wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
        before = time.monotonic()
        left = wait_for("the watch of the days set", lambda: day_watch(program.process.pid))
        after = time.monotonic()
        if left < 3600:
            # The program's midnight comes `lead` seconds after it first read the clock, which
            # it did between setting and setting its watch.
            runs_out = (before + left, after + left)
            due = (set_at + lead, after + lead)
            check(runs_out[0] <= due[1] + 0.05 and due[0] <= runs_out[1] + 0.05,
                  f"the watch of the days runs out in {left:.2f} s, not at the program's "
                  f"midnight, {lead} s after its clock was set")
            return notified, sound_from
        # Set for the next midnight: the program's clock reached this one before its window
        # was hidden, or the watch has run out already. Again, on the day before, once an
        # alarm it may have given is over.
        clock.set(START)
        x, y, width, height = wait_for("the icon in the notification area", program.tray_icon)
        click_at(x + width // 2, y + height // 2)
        wait_for("the main window on screen", program.main_window_mapped)
        wait_for("the end of the alarm", lambda: recorder.quiet_for(0.5))
    raise Failure(f"the watch of the days was never set for the coming midnight in "
                  f"{len(LEADS)} tries")


def test(program, recorder):
    program.write("Veltrac.ini", windows_1252(settings_lines("10/03/2003", DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    service = NotificationService(program.folder.parent, program.pid_file.parent)
    try:
        clock = ProgramClock(program.folder.parent)
        clock.set(START)
        program.start(f"{START:%Y-%m-%d %H:%M:%S}", clock.environment())
        wait_for("the main window on screen", program.main_window_mapped)
        notified, sound_from = hide_before_midnight(program, clock, service, recorder)

        # Hidden over midnight: the first notification must come after it.
        notification = wait_for("a notification after midnight",
                                lambda: service.notifications()[notified:])
        check(not clock.before_midnight(), "notified before midnight")
        first = notification[0]
        check_equal(first["summary"], "Veltrac", "notification title")
        check_equal(first["body"], f"{DUE_MESSAGE}\nDents &amp; &lt;co&gt;", "notification text")
        check_equal(first["app_name"], "Veltrac", "notification's program")
        check_equal(first["hints"].get("desktop-entry"), "veltrac", "notification's entry")
        check("default" in first["actions"], "the notification cannot be clicked")
        wait_for("the alarm", lambda: recorder.sounding(sound_from))
        check(not program.main_window_mapped(), "the window came up by itself")

        # Once: when the alarm is over there is still just the one, and the window is still
        # hidden.
        x, y, width, height = wait_for("the icon in the notification area", program.tray_icon)
        wait_for("the end of the alarm", lambda: recorder.quiet_for(0.5))
        check_equal(len(service.notifications()[notified:]), 1, "notifications")
        check(not program.main_window_mapped(), "the window came up by itself")

        # The icon brings the window up, through the usual check.
        closed = len(service.calls("CloseNotification"))
        click_at(x + width // 2, y + height // 2)
        alert, texts = program.wait_alert()
        check(DUE_MESSAGE in texts, f"the message box says {texts!r}")
        sound_from = recorder.position()
        program.answer_alert(alert)
        wait_for("the main window on screen", program.main_window_mapped)
        wait_for("the check's alarm", lambda: recorder.sounding(sound_from))
        # The notification is taken back, its news being on screen now.
        wait_for("the notification withdrawn",
                 lambda: service.calls("CloseNotification")[closed:])
        check_equal(service.calls("CloseNotification")[closed]["id"], first["id"],
                    "notification withdrawn")
        # Withdrawn once its number was known, so after every notification sent before it.
        check_equal(len(service.notifications()[notified:]), 1, "notifications")

        # (Qt's sound back end may abort the process that ends while it plays.)
        wait_for("the end of the alarm", lambda: recorder.quiet_for(0.5))
        program.close()
        check_equal(program.wait_exit(), 0, "exit code of the program")
    finally:
        service.stop()


if __name__ == "__main__":
    sys.exit(run(test))
