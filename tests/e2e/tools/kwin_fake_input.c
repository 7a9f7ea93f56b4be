/* Pointer and key events for KWin through its fake-input protocol, as an input device of the
 * session sends them. Each argument is one step:
 *   move:X,Y        the pointer to X,Y on the screen
 *   button:CODE:1|0 press or release a button (Linux codes: 272 left, 273 right, 274 middle)
 *   key:CODE:1|0    press or release a key (evdev codes: 1 Escape, 28 Enter)
 *   sleep:MS        wait
 * Exits 0 once the compositor has taken every step. */
#define _POSIX_C_SOURCE 199309L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input *fake_input;

static void on_global(void *data, struct wl_registry *registry, uint32_t name,
                      const char *interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void on_global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(int argc, char **argv) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "kwin_fake_input: the compositor offers no org_kde_kwin_fake_input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "veltrac-e2e", "end-to-end tests");
    for (int i = 1; i < argc; ++i) {
        double x, y;
        unsigned code, pressed, ms;
        if (sscanf(argv[i], "move:%lf,%lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        } else if (sscanf(argv[i], "button:%u:%u", &code, &pressed) == 2) {
            org_kde_kwin_fake_input_button(fake_input, code, pressed ? 1 : 0);
        } else if (sscanf(argv[i], "key:%u:%u", &code, &pressed) == 2) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, pressed ? 1 : 0);
        } else if (sscanf(argv[i], "sleep:%u", &ms) == 1) {
            wl_display_roundtrip(display);
            struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
            nanosleep(&pause, NULL);
        } else {
            fprintf(stderr, "kwin_fake_input: unknown step %s\n", argv[i]);
            return 2;
        }
        wl_display_roundtrip(display);
    }
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
