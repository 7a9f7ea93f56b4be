# A private CUPS scheduler with a cups-pdf queue, for tests that print for real. Source this
# file; it only defines functions and sets no shell options.
#
#   cups_start                 start cupsd in a fresh folder of its own and export CUPS_SERVER,
#                              so that lpadmin, lp and Qt's print support talk to it alone.
#                              Returns 2, with the reason on stderr, when it cannot start
#                              (not root, CUPS or cups-pdf missing, cupsd exits): skip then.
#   cups_add_pdf_queue [NAME]  add a cups-pdf queue NAME (default PDF) as the default printer,
#                              rendering with pdftocairo so that the PDF's text can be read.
#   cups_wait_pdfs COUNT [S]   wait up to S seconds (default 60) until every job has left the
#                              queue and COUNT PDF files are there; print their paths, oldest
#                              first. Returns 1, with the scheduler's errors, on a timeout.
#   cups_stop                  remove the queue, stop cupsd by its process id, remove every file
#                              made here. Safe to call twice; meant for `trap cups_stop EXIT`.
#
# Each scheduler listens on a socket in its own folder and cups-pdf writes to a folder of its
# own, so that tests can run side by side. cups-pdf reads its settings from its configuration
# folder only; a per-queue file "cups-pdf-<instance>.conf" there gives each queue its output
# folder, and cups_stop removes it again.

CUPS_PDF_CONF_DIR=${CUPS_PDF_CONF_DIR:-/etc/cups}
CUPS_PDF_PPD=${CUPS_PDF_PPD:-lsb/usr/cups-pdf/CUPS-PDF_opt.ppd}

_cups_log() { echo "cups.sh: $*" >&2; }

# The last lines of the scheduler's error log, to tell why something went wrong.
_cups_tail_log() {
    local log
    for log in "$CUPS_DIR/cupsd.out" "$CUPS_DIR/log/error_log" "$CUPS_DIR"/log/cups-pdf-*_log; do
        [[ -s $log ]] || continue
        echo "--- $log" >&2
        tail -n 20 "$log" >&2
    done
}

cups_start() {
    if [[ $(id -u) -ne 0 ]]; then
        _cups_log "cupsd must run as root (its cups-pdf backend runs as root only)"
        return 2
    fi
    local tool
    for tool in /usr/sbin/cupsd lpadmin lpstat /usr/lib/cups/backend/cups-pdf; do
        if ! command -v "$tool" >/dev/null; then
            _cups_log "$tool is missing (packages cups, cups-client, printer-driver-cups-pdf)"
            return 2
        fi
    done
    if [[ ! -f $CUPS_PDF_CONF_DIR/cups-pdf.conf || ! -w $CUPS_PDF_CONF_DIR ]]; then
        _cups_log "no writable cups-pdf configuration folder at $CUPS_PDF_CONF_DIR"
        return 2
    fi

    CUPS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/veltrac-cups.XXXXXX") || return 2
    # Filters run as user lp and must reach the spool and temporary folders.
    chmod 755 "$CUPS_DIR"
    mkdir -p "$CUPS_DIR"/{spool,cache,state,log,pdf} "$CUPS_DIR/tmp"
    chmod 1777 "$CUPS_DIR/tmp"
    cat >"$CUPS_DIR/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$CUPS_DIR/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/tmp
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
SystemGroup root
CONF

    /usr/sbin/cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" \
        >"$CUPS_DIR/cupsd.out" 2>&1 &
    CUPS_PID=$!
    export CUPS_SERVER=$CUPS_DIR/cups.sock
    # Any other destination given by the environment would win over the default printer.
    unset LPDEST PRINTER

    # A minute on the clock: it answers at once on an idle machine, in seconds on a busy one,
    # and a scheduler that does not answer skips the test.
    local deadline=$((SECONDS + 60))
    while :; do
        if ! kill -0 "$CUPS_PID" 2>/dev/null; then
            _cups_log "cupsd exited at start"
            _cups_tail_log
            return 2
        fi
        if lpstat -r 2>/dev/null | grep -q "is running"; then
            return 0
        fi
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
    _cups_log "cupsd did not answer within 60 seconds"
    _cups_tail_log
    return 2
}

cups_add_pdf_queue() {
    CUPS_QUEUE=${1:-PDF}
    local instance="veltrac-${CUPS_PID:?cups_start first}"
    CUPS_PDF_OUT=$CUPS_DIR/pdf
    CUPS_PDF_INSTANCE_CONF=$CUPS_PDF_CONF_DIR/cups-pdf-$instance.conf
    printf 'Out %s\nLog %s\n' "$CUPS_PDF_OUT" "$CUPS_DIR/log" >"$CUPS_PDF_INSTANCE_CONF" || return 1
    # lpadmin warns that printer drivers are deprecated; the queue works all the same.
    if ! lpadmin -p "$CUPS_QUEUE" -E -v "cups-pdf:/$instance" -m "$CUPS_PDF_PPD" 2>"$CUPS_DIR/lpadmin.err" \
        || ! lpadmin -d "$CUPS_QUEUE" \
        || ! lpadmin -p "$CUPS_QUEUE" -o pdftops-renderer-default=pdftocairo; then
        _cups_log "cannot add the queue $CUPS_QUEUE"
        cat "$CUPS_DIR/lpadmin.err" >&2
        _cups_tail_log
        return 1
    fi
    if [[ $(lpstat -d) != *": $CUPS_QUEUE" ]]; then
        _cups_log "$CUPS_QUEUE is not the default printer: $(lpstat -d)"
        return 1
    fi
}

cups_wait_pdfs() {
    local count=$1 seconds=${2:-60}
    local -a pdfs
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        if [[ -z $(lpstat -o 2>/dev/null) ]]; then
            mapfile -t pdfs < <(ls -1tr "$CUPS_PDF_OUT"/*.pdf 2>/dev/null)
            if ((${#pdfs[@]} >= count)); then
                printf '%s\n' "${pdfs[@]}"
                return 0
            fi
        fi
        if ! kill -0 "$CUPS_PID" 2>/dev/null; then
            _cups_log "cupsd exited"
            break
        fi
        if lpstat -p "$CUPS_QUEUE" 2>/dev/null | grep -q disabled; then
            _cups_log "the queue $CUPS_QUEUE stopped on an error"
            break
        fi
        sleep 0.2
    done
    _cups_log "expected $count PDF file(s) in $CUPS_PDF_OUT; jobs left: $(lpstat -o 2>&1)"
    ls -l "$CUPS_PDF_OUT" >&2
    _cups_log "cups-pdf's default output: $(grep -h '^Out' "$CUPS_PDF_CONF_DIR/cups-pdf.conf")"
    _cups_tail_log
    return 1
}

cups_stop() {
    if [[ -n ${CUPS_PID:-} ]]; then
        if [[ -n ${CUPS_QUEUE:-} ]] && kill -0 "$CUPS_PID" 2>/dev/null; then
            lpadmin -x "$CUPS_QUEUE" 2>/dev/null
        fi
        kill -TERM "$CUPS_PID" 2>/dev/null
        local tries
        for ((tries = 0; tries < 50; tries++)); do
            kill -0 "$CUPS_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$CUPS_PID" 2>/dev/null
        wait "$CUPS_PID" 2>/dev/null
    fi
    [[ -n ${CUPS_PDF_INSTANCE_CONF:-} ]] && rm -f "$CUPS_PDF_INSTANCE_CONF"
    [[ -n ${CUPS_DIR:-} && -d $CUPS_DIR ]] && rm -rf "$CUPS_DIR"
    unset CUPS_PID CUPS_QUEUE CUPS_DIR CUPS_PDF_OUT CUPS_PDF_INSTANCE_CONF CUPS_SERVER
    return 0
}
