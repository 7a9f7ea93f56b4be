#!/usr/bin/env bash
# What a start loads: the executable needs neither Qt Multimedia nor Qt Print Support (nor the
# sound server's client behind the first); the on-demand module holds them and exports its two
# entry points. Nor does it need Qt Svg: its pictures are drawn when it is built; nor Qt Network
# (and the Kerberos libraries behind it): its later starts reach it over a plain local socket.
# Nor a Wayland client library of its own: the desktop shell's module holds it, loaded on
# Wayland at the first box.
#   start_libraries.sh PROGRAM MODULE SHELL_MODULE
set -uo pipefail
program=$1
module=$2
shell_module=$3
status=0
if needed=$(readelf -d "$program" | grep -E 'NEEDED.*(Multimedia|PrintSupport|pulse)'); then
  echo "FAIL: the executable loads at start what only an alarm or a print needs:"
  echo "$needed"
  status=1
fi
if needed=$(readelf -d "$program" | grep -E 'NEEDED.*Svg'); then
  echo "FAIL: the executable loads an SVG renderer at start, for pictures drawn when it is built:"
  echo "$needed"
  status=1
fi
if needed=$(readelf -d "$program" | grep -E 'NEEDED.*(Network|krb5|gssapi)'); then
  echo "FAIL: the executable loads a network library at start, for a local socket:"
  echo "$needed"
  status=1
fi
if needed=$(readelf -d "$program" | grep -E 'NEEDED.*wayland'); then
  echo "FAIL: the executable loads a Wayland library at start, for the desktop's shell:"
  echo "$needed"
  status=1
fi
if ! readelf -d "$shell_module" | grep -q "NEEDED.*libwayland-client"; then
  echo "FAIL: the module $shell_module does not link the Wayland client library"
  status=1
fi
if ! nm -D --defined-only "$shell_module" | grep -qw VeltracCreateGtkShell; then
  echo "FAIL: the module $shell_module does not export VeltracCreateGtkShell"
  status=1
fi
for library in Multimedia PrintSupport; do
  if ! readelf -d "$module" | grep -q "NEEDED.*Qt6$library"; then
    echo "FAIL: the module $module does not link Qt $library"
    status=1
  fi
done
for name in VeltracCreateSoundPlayer VeltracCreatePrintService; do
  if ! nm -D --defined-only "$module" | grep -qw "$name"; then
    echo "FAIL: the module $module does not export $name"
    status=1
  fi
done
[ $status -eq 0 ] && echo "start-up libraries: as expected"
exit $status
