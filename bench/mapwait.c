/* mapwait: starts a program and measures, on the monotonic clock,
 *   map_ms   from just before fork() to the MapNotify of its top-level window of a given title
 *            (read from the X server's own events, to a few microseconds; the X server must run
 *            no reparenting window manager),
 *   hwm_kb, rss_kb, pss_kb
 *            its peak and current resident memory and its proportional share, read SETTLE
 *            seconds after the map,
 *   exit_ms  with -x: from SIGTERM to the program's exit (what a stop costs: a save);
 * then ends the program's process group (SIGTERM, SIGKILL after 30 s).
 *
 *   mapwait [-s SETTLE] [-t TIMEOUT] [-x] TITLE PROGRAM [ARG...]
 *
 * Prints one line "map_ms=... hwm_kb=... rss_kb=... pss_kb=... [exit_ms=...]", or
 * "map_ms=NA" when no such window came up within TIMEOUT seconds (exit status 1).
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreXError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0; /* windows of other clients may vanish while being looked at */
}

/* 1 when the window's title (_NET_WM_NAME, else WM_NAME) is `title`. */
static int HasTitle(Display* display, Window window, const char* title) {
    static Atom netName, utf8;
    if (!netName) {
        netName = XInternAtom(display, "_NET_WM_NAME", False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    int same = 0;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count,
                           &after, &value) == Success &&
        value) {
        same = strcmp((const char*)value, title) == 0;
        XFree(value);
        return same;
    }
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
        same = strcmp(name, title) == 0;
        XFree(name);
    }
    return same;
}

static long ProcKb(pid_t pid, const char* file, const char* key) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f) return -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, strlen(key)) == 0) {
            kb = atol(line + strlen(key));
            break;
        }
    }
    fclose(f);
    return kb;
}

/* Waits up to `ms` for the child to end; 1 when it did. */
static int WaitExit(pid_t pid, double ms) {
    const double end = Now() + ms;
    int status;
    while (Now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return 1;
        usleep(200);
    }
    return 0;
}

int main(int argc, char** argv) {
    double settle = 1, timeout = 30;
    int measureExit = 0, opt;
    while ((opt = getopt(argc, argv, "+s:t:x")) != -1) {
        switch (opt) {
            case 's': settle = atof(optarg); break;
            case 't': timeout = atof(optarg); break;
            case 'x': measureExit = 1; break;
            default: fprintf(stderr, "usage: mapwait [-s SETTLE] [-t TIMEOUT] [-x] TITLE PROGRAM [ARG...]\n"); return 2;
        }
    }
    if (argc - optind < 2) {
        fprintf(stderr, "usage: mapwait [-s SETTLE] [-t TIMEOUT] [-x] TITLE PROGRAM [ARG...]\n");
        return 2;
    }
    const char* title = argv[optind];
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[optind + 1], argv + optind + 1);
        _exit(127);
    }
    setpgid(pid, pid);

    double mapped = -1;
    int exited = 0, status;
    while (mapped < 0 && Now() - start < timeout * 1e3) {
        if (!XPending(display)) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = 1;
                break;
            }
            struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = Now();
        if (event.type == CreateNotify) {
            /* The title may be set after the map: watch the window's properties. */
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
        } else if (event.type == MapNotify && HasTitle(display, event.xmap.window, title)) {
            mapped = at;
        } else if (event.type == PropertyNotify && HasTitle(display, event.xproperty.window, title)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xproperty.window, &attributes) &&
                attributes.map_state == IsViewable) {
                mapped = at;
            }
        }
    }
    XCloseDisplay(display);
    if (mapped < 0) {
        printf("map_ms=NA%s\n", exited ? " (exited)" : " (timeout)");
        if (!exited) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        return 1;
    }
    printf("map_ms=%.3f", mapped - start);
    usleep((useconds_t)(settle * 1e6));
    printf(" hwm_kb=%ld rss_kb=%ld pss_kb=%ld", ProcKb(pid, "status", "VmHWM:"),
           ProcKb(pid, "status", "VmRSS:"), ProcKb(pid, "smaps_rollup", "Pss:"));
    const double stop = Now();
    kill(-pid, SIGTERM);
    if (WaitExit(pid, 30e3)) {
        if (measureExit) printf(" exit_ms=%.3f", Now() - stop);
    } else {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        if (measureExit) printf(" exit_ms=NA");
    }
    printf("\n");
    return 0;
}
