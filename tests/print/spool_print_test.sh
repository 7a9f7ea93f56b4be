#!/bin/bash
# Prints "Toutes les Notes" in two copies through the real print service to a cups-pdf queue of
# a private CUPS scheduler, and checks that two jobs came out, each holding the text once.
# Before the queue exists, the same print must fail with the "no printer" error.
# Usage: spool_print_test.sh DRIVER GOLDEN_TEXT
set -u

readonly SKIP=77
readonly COPIES=2
driver=$1
golden=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../e2e/lib/cups.sh
source "$here/../e2e/lib/cups.sh"

trap cups_stop EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# pdftotext's layout as plain lines: no form feeds, blanks squeezed, no blank lines.
normalise() {
    tr -d '\f' | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$'
}

if ! cups_start; then
    echo "SKIP: no CUPS scheduler could be started (reason above)"
    exit $SKIP
fi

# A scheduler without any queue: the print service says so before any dialog.
if message=$("$driver" 1 2>&1); then
    fail "printing succeeded without any printer: $message"
fi
[[ $message == *"Aucune imprimante n'est disponible"* ]] || fail "unexpected error: $message"

cups_add_pdf_queue PDF || fail "the cups-pdf queue could not be set up"

"$driver" "$COPIES" || fail "the print driver failed"
pdfs=$(cups_wait_pdfs "$COPIES" 90) || fail "the jobs did not come out as PDF files"
mapfile -t pdfs <<<"$pdfs"
[[ ${#pdfs[@]} -eq $COPIES ]] || fail "expected $COPIES jobs, got ${#pdfs[@]}: ${pdfs[*]}"

for pdf in "${pdfs[@]}"; do
    if ! diff -u <(normalise <"$golden") <(pdftotext -layout "$pdf" - | normalise); then
        fail "the text of $pdf differs from $golden"
    fi
done
echo "PASS: $COPIES jobs printed through CUPS, each with every note once"
