// A window manager of the least kind that frames a window as KWin does on X11 with its Breeze
// decoration, a title bar of 41 pixels and no border, and that tells the window where its frame
// put it in one of three orders:
//
//   late_frame_wm early    the frame's extents (_NET_FRAME_EXTENTS), then at once the synthetic
//                          ConfigureNotify with the client's framed position (openbox's order);
//   late_frame_wm late     the extents, then the ConfigureNotify only after the client's first
//                          configure request, or after 2 s if none comes: the order of KWin's
//                          launches that left the window 41 pixels too high;
//   late_frame_wm amended  as early, but with extents first of another frame (right 28, bottom 68,
//                          no title bar), and the frame's own only at the client's first configure
//                          request: the frame that Qt reads from the window's tree before a window
//                          manager has set the extents can be such a one, and the window manager's
//                          extents come later.
//
// The frame goes where the client's size hints' gravity says: for NorthWest (or none) its
// corner is the requested position, for Static the client's is. The new window gets the input
// focus, as a desktop's window manager gives it. A configure request of a framed window is
// granted in the same way, the frame following the client. Nothing else of a window manager is
// here: no decoration is drawn, and nothing is closed, moved or stacked by the user.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

namespace
{

constexpr int kTitleBar = 41;
constexpr auto kLateLimit = std::chrono::seconds(2);

struct TFramed
{
    Window frame = None;
    int x = 0, y = 0; // the client's position on the screen
    int width = 0, height = 0;
    // When the framed position is still to be told (late order), the time by which it is.
    std::optional<std::chrono::steady_clock::time_point> untold;
    // Whether the extents are still another frame's (amended order).
    bool amended = false;
};

enum class TOrder
{
    Early,
    Late,
    Amended
};

Display *display = nullptr;
Window root = None;
std::map<Window, TFramed> framed;
bool otherManager = false;

int OnError(Display * /*display*/, XErrorEvent *error)
{
    // Another window manager holds the root window's redirection; any other error is of a
    // window that went away meanwhile.
    if (error->error_code == BadAccess && error->resourceid == root)
    {
        otherManager = true;
    }
    return 0;
}

Atom Intern(const char *name)
{
    return XInternAtom(display, name, False);
}

void SetCardinals(Window window, const char *property, const long *values, int count)
{
    XChangeProperty(display, window, Intern(property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), count);
}

int Gravity(Window client)
{
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, client, &hints, &supplied) != 0 && (hints.flags & PWinGravity) != 0)
    {
        return hints.win_gravity;
    }
    return NorthWestGravity;
}

// The client's top edge on the screen for a requested one, by its gravity: the frame's for
// NorthWest, the client's own for Static. With no border, the left edges are the same.
int ClientY(Window client, int requestedY)
{
    return Gravity(client) == StaticGravity ? requestedY : requestedY + kTitleBar;
}

// The synthetic ConfigureNotify that tells a client where its frame put it (ICCCM 4.1.5).
void Tell(Window client, TFramed &window)
{
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = client;
    event.xconfigure.window = client;
    event.xconfigure.x = window.x;
    event.xconfigure.y = window.y;
    event.xconfigure.width = window.width;
    event.xconfigure.height = window.height;
    event.xconfigure.border_width = 0;
    event.xconfigure.above = None;
    event.xconfigure.override_redirect = False;
    XSendEvent(display, client, False, StructureNotifyMask, &event);
    window.untold.reset();
}

void SetExtents(Window client, bool frames_own)
{
    const long own[] = {0, 0, kTitleBar, 0}; // left, right, top, bottom
    const long another[] = {0, 28, 0, 68};
    SetCardinals(client, "_NET_FRAME_EXTENTS", frames_own ? own : another, 4);
}

void Manage(Window client, TOrder order)
{
    XWindowAttributes attributes{};
    if (framed.count(client) != 0 || XGetWindowAttributes(display, client, &attributes) == 0)
    {
        XMapWindow(display, client);
        return;
    }
    TFramed window;
    window.x = attributes.x;
    window.y = ClientY(client, attributes.y);
    window.width = attributes.width;
    window.height = attributes.height;
    window.frame = XCreateSimpleWindow(display, root, window.x, window.y - kTitleBar,
                                       static_cast<unsigned>(window.width),
                                       static_cast<unsigned>(window.height + kTitleBar), 0, 0, 0);
    XSelectInput(display, window.frame, SubstructureRedirectMask | SubstructureNotifyMask);
    XAddToSaveSet(display, client);
    XSetWindowBorderWidth(display, client, 0);
    XReparentWindow(display, client, window.frame, 0, kTitleBar);
    window.amended = order == TOrder::Amended;
    SetExtents(client, !window.amended);
    const long normal[] = {NormalState, None};
    XChangeProperty(display, client, Intern("WM_STATE"), Intern("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(normal), 2);
    XMapWindow(display, client);
    XMapWindow(display, window.frame);
    auto &managed = framed[client] = window;
    if (order == TOrder::Late)
    {
        managed.untold = std::chrono::steady_clock::now() + kLateLimit;
    }
    else
    {
        Tell(client, managed);
    }
}

void Configure(const XConfigureRequestEvent &request)
{
    const auto found = framed.find(request.window);
    if (found == framed.end())
    {
        // Not framed (yet): granted as asked.
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        return;
    }
    TFramed &window = found->second;
    if (window.amended)
    {
        SetExtents(request.window, true);
        window.amended = false;
    }
    if ((request.value_mask & CWX) != 0)
    {
        window.x = request.x;
    }
    if ((request.value_mask & CWY) != 0)
    {
        window.y = ClientY(request.window, request.y);
    }
    if ((request.value_mask & CWWidth) != 0)
    {
        window.width = request.width;
    }
    if ((request.value_mask & CWHeight) != 0)
    {
        window.height = request.height;
    }
    XMoveResizeWindow(display, window.frame, window.x, window.y - kTitleBar,
                      static_cast<unsigned>(window.width), static_cast<unsigned>(window.height + kTitleBar));
    XResizeWindow(display, request.window, static_cast<unsigned>(window.width),
                  static_cast<unsigned>(window.height));
    Tell(request.window, window);
}

} // namespace

int main(int argc, char **argv)
{
    const std::map<std::string_view, TOrder> orders = {
        {"early", TOrder::Early}, {"late", TOrder::Late}, {"amended", TOrder::Amended}};
    if (argc != 2 || orders.count(argv[1]) == 0)
    {
        std::fprintf(stderr, "usage: late_frame_wm early|late|amended\n");
        return 2;
    }
    const TOrder order = orders.at(argv[1]);
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "late_frame_wm: cannot open the display\n");
        return 1;
    }
    root = DefaultRootWindow(display);
    XSetErrorHandler(OnError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (otherManager)
    {
        std::fprintf(stderr, "late_frame_wm: another window manager is running\n");
        return 1;
    }

    // Announced as EWMH asks, the frame's extents among what it supports; the check window last,
    // as the sign that it is ready.
    const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    const char name[] = "late_frame_wm";
    XChangeProperty(display, check, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(name), static_cast<int>(sizeof name - 1));
    const long supported[] = {
        static_cast<long>(Intern("_NET_SUPPORTED")), static_cast<long>(Intern("_NET_SUPPORTING_WM_CHECK")),
        static_cast<long>(Intern("_NET_FRAME_EXTENTS")), static_cast<long>(Intern("_NET_WM_NAME"))};
    XChangeProperty(display, root, Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(supported), 4);
    const long checkWindow[] = {static_cast<long>(check)};
    XChangeProperty(display, check, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(checkWindow), 1);
    XChangeProperty(display, root, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(checkWindow), 1);
    XFlush(display);

    const int connection = ConnectionNumber(display);
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type)
            {
            case MapRequest:
                Manage(event.xmaprequest.window, order);
                break;
            case MapNotify:
                // A framed window, once mapped, has the keyboard.
                if (framed.count(event.xmap.window) != 0)
                {
                    XSetInputFocus(display, event.xmap.window, RevertToPointerRoot, CurrentTime);
                }
                break;
            case ConfigureRequest:
                Configure(event.xconfigurerequest);
                break;
            case DestroyNotify:
                if (const auto found = framed.find(event.xdestroywindow.window); found != framed.end())
                {
                    XDestroyWindow(display, found->second.frame);
                    framed.erase(found);
                }
                break;
            default:
                break;
            }
        }
        // The late order's limit: a client that asked nothing is told after all.
        auto now = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> next;
        for (auto &[client, window] : framed)
        {
            if (window.untold && *window.untold <= now)
            {
                Tell(client, window);
            }
            else if (window.untold && (!next || *window.untold < *next))
            {
                next = window.untold;
            }
        }
        XFlush(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval wait{};
        timeval *limit = nullptr;
        if (next)
        {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*next - now).count();
            wait.tv_sec = static_cast<time_t>(left / 1000000);
            wait.tv_usec = static_cast<suseconds_t>(left % 1000000);
            limit = &wait;
        }
        if (select(connection + 1, &readable, nullptr, nullptr, limit) < 0)
        {
            return 1;
        }
    }
}
