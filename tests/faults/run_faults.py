#!/usr/bin/env python3
"""Every file call of a save, made to fail in turn: after each, every data file is whole, as it
was or as the save writes it, byte for byte, no temporary file is left, and the user is told
when the save did not go through; a stop that cannot save keeps a whole copy, or says it
could not. Then reads that fail: for want of memory, and with an error of the system.

    run_faults.py DRIVER SHIM
"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile

DRIVER, SHIM = sys.argv[1], sys.argv[2]
OLD_NOTES = b"N1!ancienne note\r\n"
OLD_SETTINGS = b"[Titre Note]\r\nTitre 1=ancien\r\n"
NEW_NOTES = b"N1!nouvelle note\r\n"
ERRORS = [errno.EIO, errno.ENOSPC, errno.EACCES, errno.EINTR]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def fresh(scratch, refusing=False):
    """The data folder with the old files; `refusing`: its notes file a FIFO, which no save
    may replace, so that a stop must keep a copy."""
    shutil.rmtree(scratch, ignore_errors=True)
    data, recovery = os.path.join(scratch, "data"), os.path.join(scratch, "recovery")
    os.makedirs(data)
    os.makedirs(recovery)
    for name, content in (("Notes.not", OLD_NOTES), ("Veltrac.ini", OLD_SETTINGS)):
        if refusing and name == "Notes.not":
            os.mkfifo(os.path.join(data, name))
            continue
        with open(os.path.join(data, name), "wb") as f:
            f.write(content)
    return data, recovery


def run(mode, data, recovery, log=None, env=None, preload=True, **faults):
    environment = dict(os.environ)
    # The shim comes before the sanitizer's runtime, which then must not insist on being first.
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    if preload:
        environment["LD_PRELOAD"] = SHIM
    environment["VELTRAC_FAULT_DIRS"] = data + ":" + recovery
    if log:
        environment["VELTRAC_FAULT_LOG"] = log
    for key, value in faults.items():
        environment["VELTRAC_FAULT_" + key.upper()] = str(value)
    environment.update(env or {})
    done = subprocess.run([DRIVER, mode, data, recovery], capture_output=True, env=environment,
                          timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace").splitlines()


def content(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def temporaries(folder):
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.join(root, n) for n in names if ".tmp" in n]
    return found


def listing(folder):
    return sorted(os.listdir(folder))


def save_under_faults(scratch, mode, refusing=False):
    data, recovery = fresh(scratch, refusing)
    log = os.path.join(scratch, "calls")
    status, out = run(mode, data, recovery, log=log, at=0)
    if refusing:
        check(status == 0 and out[-2].startswith("error: ") and out[-1].startswith("copy: "),
              f"{mode}: a refused save gives {status} {out}")
        mode += " with the files refusing the save"
    else:
        check(status == 0 and out == ["saved"], f"{mode}: a clean save gives {status} {out}")
    # A refused save writes neither file.
    new_settings = OLD_SETTINGS if refusing else content(os.path.join(data, "Veltrac.ini"))
    with open(log) as f:
        calls = f.read().splitlines()
    check(len(calls) > 20, f"{mode}: only {len(calls)} file calls counted")
    told = 0
    for number, call in enumerate(calls, 1):
        for code in ERRORS:
            data, recovery = fresh(scratch, refusing)
            where = f"{mode}, call {call}, {errno.errorcode[code]}"
            status, out = run(mode.split()[0], data, recovery, at=number, errno=code)
            out = [line for line in out if not line.startswith("read error: ")]
            if refusing:
                notes = OLD_NOTES if os.path.exists(os.path.join(data, "Notes.not")) else None
            else:
                notes = content(os.path.join(data, "Notes.not"))
            settings = content(os.path.join(data, "Veltrac.ini"))
            check(notes in (OLD_NOTES, NEW_NOTES), f"{where}: notes file {notes!r}")
            check(settings in (OLD_SETTINGS, new_settings), f"{where}: settings file {settings!r}")
            check(refusing or not (notes == OLD_NOTES and settings == new_settings),
                  f"{where}: settings written without the notes")
            check(not temporaries(scratch), f"{where}: left {temporaries(scratch)}")
            check(listing(data) == ["Notes.not", "Veltrac.ini"], f"{where}: {listing(data)}")
            saved = out[:1] == ["saved"]
            if saved:
                check(notes == NEW_NOTES and settings == new_settings, f"{where}: saved, but old")
                continue
            told += 1
            check(out[:1] and out[0].startswith("error: "), f"{where}: not told: {out}")
            # The folder's sync after the rename: the file is in place, but may not survive a
            # power cut, and the user is told so.
            name, path = call.split(" ", 1)
            if not refusing and (name, path) in (("fsync", data), ("openat", data + "/.")):
                check("coupure de courant" in out[0], f"{where}: {out[0]}")
                check(notes == NEW_NOTES, f"{where}: the notes are not in place")
            if not mode.startswith("stop"):
                continue
            copies = [line[len("copy: "):] for line in out if line.startswith("copy: ")]
            lost = [line for line in out if line.startswith("lost: ")]
            check(bool(copies) != bool(lost), f"{where}: {out}")
            check(status == (1 if lost else 0), f"{where}: status {status}")
            if copies:
                copy = copies[0]
                check(content(os.path.join(copy, "Notes.not")) == NEW_NOTES,
                      f"{where}: copy's notes {content(os.path.join(copy, 'Notes.not'))!r}")
                kept = content(os.path.join(copy, "Veltrac.ini"))
                check(kept is None or b"Titre 1=nouveau\r\n" in kept, f"{where}: copy's settings")
    check(told > len(calls), f"{mode}: only {told} faults were told")
    return len(calls)


def reads_that_fail(scratch):
    # The system fails every read of the data files (ENOMEM): nothing is read, and the save
    # keeps both files as their .bak before it writes over them.
    data, recovery = fresh(scratch)
    status, out = run("read", data, recovery, reads=errno.ENOMEM)
    check(out == [f"read error: Impossible d'ouvrir le fichier {data}/Notes.not",
                  f"read error: Impossible d'ouvrir le fichier {data}/Veltrac.ini", "saved"],
          f"failed reads: {out}")
    check(content(os.path.join(data, "Notes.not.bak")) == OLD_NOTES, "failed reads: notes .bak")
    check(content(os.path.join(data, "Veltrac.ini.bak")) == OLD_SETTINGS,
          "failed reads: settings .bak")
    check(content(os.path.join(data, "Notes.not")) == NEW_NOTES, "failed reads: notes not saved")

    # No memory to hold the notes file (a file of 20 MB where no allocation may pass 8 MB),
    # at the start and at the save: the file is never replaced, and the user is told twice.
    data, recovery = fresh(scratch)
    big = b"N2!" + b"x" * (20 << 20) + b"\r\n"
    with open(os.path.join(data, "Notes.not"), "wb") as f:
        f.write(big)
    status, out = run("validation", data, recovery, preload=False,
                      env={"VELTRAC_LARGEST_ALLOCATION": str(8 << 20)})
    check(out == [f"read error: Impossible d'ouvrir le fichier {data}/Notes.not",
                  f"error: Impossible de créer le fichier {data}/Notes.not"],
          f"no memory: {status} {out}")
    check(content(os.path.join(data, "Notes.not")) == big, "no memory: the notes file changed")
    check(content(os.path.join(data, "Veltrac.ini")) == OLD_SETTINGS,
          "no memory: the settings changed")

    # A settings file read whole, but whose lines cannot all be held: not read, and not
    # replaced while they still cannot be; the notes are saved.
    data, recovery = fresh(scratch)
    many = b"[Autre]\r\n" + b"x=1\r\n" * (1 << 20)
    with open(os.path.join(data, "Veltrac.ini"), "wb") as f:
        f.write(many)
    status, out = run("validation", data, recovery, preload=False,
                      env={"VELTRAC_LARGEST_ALLOCATION": str(8 << 20)})
    check(out == [f"read error: Impossible d'ouvrir le fichier {data}/Veltrac.ini",
                  f"error: Impossible d'écrire dans {data}/Veltrac.ini"],
          f"no memory for the settings: {status} {out}")
    check(content(os.path.join(data, "Veltrac.ini")) == many, "no memory: the settings changed")
    check(content(os.path.join(data, "Notes.not")) == NEW_NOTES, "no memory: notes not saved")


def main():
    scratch = os.path.realpath(tempfile.mkdtemp(prefix="veltrac-faults."))
    try:
        counts = {mode: save_under_faults(os.path.join(scratch, mode), mode)
                  for mode in ("validation", "stop")}
        counts["stop, the save refused"] = save_under_faults(os.path.join(scratch, "refused"),
                                                             "stop", refusing=True)
        reads_that_fail(os.path.join(scratch, "reads"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures[:40]:
        print("FAIL:", failure)
    print(f"file calls of a save: {counts}; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
