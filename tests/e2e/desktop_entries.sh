#!/bin/bash
# make install's desktop part and make uninstall, for a user whose home is a scratch folder:
# the program installed by `cmake --install` into a folder with an awkward name, then the
# menu entry, icon and start at login; the entries validate and name the program and its
# folder exactly; uninstalling takes all of it away and leaves the notes.
# Usage: desktop_entries.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2
readonly SKIP=77

fail() {
    echo "FAIL: $*"
    exit 1
}

for tool in desktop-file-validate /usr/bin/python3; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing (packages desktop-file-utils, python3-gi)"
        exit $SKIP
    }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrac-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
# Every character the Exec key must quote.
dir="$scratch/Mes \"notes\" \$HOME \`x\` a\\b/Veltrac"
entries=$source_dir/scripts/desktop-entries
menu=$HOME/.local/share/applications/veltrac.desktop
autostart=$HOME/.config/autostart/veltrac.desktop
icon=$HOME/.local/share/icons/hicolor/scalable/apps/veltrac.svg

# A folder the install creates is the user's alone; one that is there keeps its mode.
bash "$entries" prepare "$scratch/new/Veltrac"
[[ $(stat -c %a "$scratch/new/Veltrac") == 700 ]] || fail "new install folder is $(stat -c %a "$scratch/new/Veltrac")"
mkdir -m 0755 "$scratch/shared"
bash "$entries" prepare "$scratch/shared"
[[ $(stat -c %a "$scratch/shared") == 755 ]] || fail "existing install folder changed to $(stat -c %a "$scratch/shared")"

# (cmake takes a backslash for a folder separator: the folder gets its name afterwards.)
cmake --install "$build_dir" --prefix "$scratch/plain" >/dev/null
mkdir -p "$(dirname "$dir")"
mv "$scratch/plain" "$dir"
printf '[Date du jour]\r\nDatejour=10/03/2003\r\n' >"$dir/Veltrac.ini"
printf 'N1!un\r\n' >"$dir/Notes.not"
printf 'N1!avant\r\n' >"$dir/Notes.not.bak"
data_sums=$(cd "$dir" && md5sum Veltrac.ini Notes.not Notes.not.bak)

# An entry is valid, starts the installed program in its folder, names its icon and its
# windows' class, and says that the program answers its launch and sends notifications.
check_entry() {
    local entry=$1 out
    [[ -f $entry ]] || fail "no entry $entry"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$entry does not validate: $out"
    [[ -z $out ]] || fail "$entry: desktop-file-validate says: $out"
    /usr/bin/python3 - "$entry" "$dir" <<'EOF' || fail "$entry does not name the program"
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
entry, folder = sys.argv[1], sys.argv[2]
app = Gio.DesktopAppInfo.new_from_filename(entry)
assert app is not None, "GLib refuses the entry (its program is not found)"
argv = GLib.shell_parse_argv(app.get_commandline())[1]
checks = {
    "Exec": (argv, [folder + "/Veltrac"]),
    "Path": (app.get_string("Path"), folder),
    "Name": (app.get_name(), "Veltrac"),
    "Icon": (app.get_string("Icon"), "veltrac"),
    "StartupWMClass": (app.get_startup_wm_class(), "Veltrac"),
    "StartupNotify": (app.get_boolean("StartupNotify"), True),
    "X-GNOME-UsesNotifications": (app.get_boolean("X-GNOME-UsesNotifications"), True),
}
bad = {k: v for k, v in checks.items() if v[0] != v[1]}
assert not bad, f"got, expected: {bad}"
assert "Utility" in app.get_categories().split(";")
EOF
}

bash "$entries" install "$dir" >/dev/null
check_entry "$menu"
check_entry "$autostart"
cmp -s "$icon" "$source_dir/resources/veltrac.svg" || fail "the icon is not the program's picture"

# Without the start at login, and it goes if an earlier install had put it.
bash "$entries" install "$dir" --no-autostart >/dev/null
check_entry "$menu"
[[ ! -e $autostart ]] || fail "AUTOSTART=0 left the start at login"

# Everything of the install goes, the notes stay as they were.
bash "$entries" install "$dir" >/dev/null
bash "$entries" uninstall "$dir" >/dev/null
for gone in "$menu" "$autostart" "$icon"; do
    [[ ! -e $gone ]] || fail "uninstall left $gone"
done
left=$(cd "$dir" && ls -A | sort | tr '\n' ' ')
[[ $left == "Notes.not Notes.not.bak Veltrac.ini " ]] || fail "after uninstall the folder holds: $left"
[[ $(cd "$dir" && md5sum Veltrac.ini Notes.not Notes.not.bak) == "$data_sums" ]] ||
    fail "uninstall changed the notes"

# The XDG folders are followed when set; a folder with no notes goes with the program.
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
cmake --install "$build_dir" --prefix "$scratch/empty" >/dev/null
bash "$entries" install "$scratch/empty" >/dev/null
: >"$scratch/empty/.Veltrac.lock"  # left by a run
[[ -f $XDG_DATA_HOME/applications/veltrac.desktop && -f $XDG_CONFIG_HOME/autostart/veltrac.desktop &&
    -f $XDG_DATA_HOME/icons/hicolor/scalable/apps/veltrac.svg ]] ||
    fail "XDG_DATA_HOME or XDG_CONFIG_HOME not followed"
bash "$entries" uninstall "$scratch/empty" >/dev/null
[[ -z $(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f) ]] || fail "uninstall left entries under XDG folders"
[[ ! -e $scratch/empty ]] || fail "uninstall left the empty folder: $(ls -A "$scratch/empty")"
[[ -z $(find "$HOME" -type f) ]] || fail "with XDG folders set, something went to HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME

# make passes the folder and the choice on.
plan=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -n -C "$source_dir" install uninstall \
    INSTALL_DIR=/x/y AUTOSTART=0)
grep -qF 'scripts/desktop-entries install "/x/y" --no-autostart' <<<"$plan" ||
    fail "make install AUTOSTART=0 does not leave the start at login out: $plan"
grep -qF 'scripts/desktop-entries uninstall "/x/y"' <<<"$plan" || fail "make uninstall: $plan"
plan=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -n -C "$source_dir" install INSTALL_DIR=/x/y)
grep -qx 'bash scripts/desktop-entries install "/x/y" *' <<<"$plan" ||
    fail "make install does not start the program at login by default: $plan"

echo "PASS: desktop_entries"
