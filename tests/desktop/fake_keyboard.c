/* A keyboard for KWin's Wayland session, for the desktop tests: it types through KWin's fake input
 * protocol (org_kde_kwin_fake_input, as KWin's own tests and KDE Connect type), which a headless
 * KWin takes as input of its own seat. KWin 6 grants the protocol only to the programs whose
 * desktop entry asks for it, or to all with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in its
 * environment, as its tests start it.
 *
 *   fake_keyboard CODE:STATE...    Linux key codes (linux/input-event-codes.h), STATE 1 pressed,
 *                                  0 released; one event every 20 ms, as a person types
 *
 * Built at test time against the protocol's XML (plasma-wayland-protocols), with wayland-scanner's
 * code beside it. */
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static struct org_kde_kwin_fake_input *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    /* keyboard_key came with version 4 (KWin 5.23); an older KWin has no keyboard here. */
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char *argv[])
{
    struct wl_display *display = wl_display_connect(NULL);
    const struct timespec pause = {0, 20 * 1000 * 1000};

    if (!display)
    {
        fprintf(stderr, "fake_keyboard: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input)
    {
        fprintf(stderr, "fake_keyboard: the compositor offers no org_kde_kwin_fake_input of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "shisoku's desktop test", "types into the calculator");
    for (int i = 1; i < argc; i++)
    {
        unsigned code, state;

        if (sscanf(argv[i], "%u:%u", &code, &state) != 2)
        {
            fprintf(stderr, "fake_keyboard: '%s' is no CODE:STATE\n", argv[i]);
            return 2;
        }
        org_kde_kwin_fake_input_keyboard_key(fake_input, code, state);
        /* The compositor has the event before the next one: one after the other, as typed. */
        if (wl_display_roundtrip(display) < 0)
        {
            fprintf(stderr, "fake_keyboard: the connection to the compositor broke\n");
            return 1;
        }
        nanosleep(&pause, NULL);
    }
    wl_display_disconnect(display);
    return 0;
}
