/* A module for the weston compositor, for the Wayland test: on SIGRTMIN it asks every application
 * window to close, as a desktop's close command (a title bar's close button drawn by the
 * compositor, Alt+F4) does. A native Wayland window gets xdg_toplevel.close, an X window of
 * Xwayland WM_DELETE_WINDOW. The headless back end has no input devices to do that with.
 * (Weston itself takes SIGUSR1 for Xwayland and, from weston 14 on, SIGUSR2 as a request to
 * quit; no weston uses the real-time signals.)
 *
 *   weston --backend=headless-backend.so --modules=/path/to/close_windows.so ...
 */
#include <libweston/libweston.h>
/* Weston 14 merged libweston-desktop into libweston. */
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif
#include <weston.h>

#include <signal.h>

static int close_windows(int signal_number, void *data)
{
    struct weston_compositor *compositor = data;
    struct weston_layer *layer;
    struct weston_view *view;

    (void)signal_number;
    /* The views of every layer, as the scene graph shows them: the compositor's view_list holds
     * only those of its last repaint, which a window mapped since then is not yet part of. */
    wl_list_for_each(layer, &compositor->layer_list, link)
    {
        wl_list_for_each(view, &layer->view_list.link, layer_link.link)
        {
            struct weston_desktop_surface *window = weston_surface_get_desktop_surface(view->surface);

            if (window)
            {
                const char *title = weston_desktop_surface_get_title(window);

                weston_log("close_windows: closing '%s' of process %d\n", title ? title : "",
                           (int)weston_desktop_surface_get_pid(window));
                weston_desktop_surface_close(window);
            }
        }
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    struct wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);

    (void)argc;
    (void)argv;
    return wl_event_loop_add_signal(loop, SIGRTMIN, close_windows, compositor) ? 0 : -1;
}
