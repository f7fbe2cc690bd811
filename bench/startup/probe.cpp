// startup_probe: starts a program under the current X display and measures, as an X client that
// watches the root window, the time from exec to the first map of the program's window and to its
// first paint, then the program's resident and proportional memory a while after the map.
//
//   startup_probe [--settle MS] [--timeout MS] PROGRAM [ARGS...]
//
// Prints one line "map_ms paint_ms rss_kib pss_kib" and ends the program (SIGTERM).
//
// Definitions:
// - t0 is taken just before posix_spawnp (PROGRAM is looked up in PATH); the probe has selected
//   SubstructureNotify on the root window before that, so the server reports the program's CreateNotify and
//   MapNotify to it as they happen, without polling.
// - map: the first MapNotify of a top-level window (a child of the root) created after t0. Under a
//   server without a window manager the top-level window is the root's child.
// - paint: the first Damage (XDamage, ReportNonEmpty) on that window after its map, that is the
//   first time the server drew into it: the program's first image of its contents. Qt creates its
//   windows with no background (background pixmap None), so the server paints nothing at the map.
//   A Damage object is made on every root child at its CreateNotify, before the program can map
//   it, so the first paint cannot be missed.
// - memory: VmRSS from /proc/PID/status and Pss from /proc/PID/smaps_rollup, read --settle ms
//   (default 1000) after the map while the program idles.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

extern char **environ;

namespace
{

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The value in kiB of the first line of FILE that starts with KEY (as "Pss:   1234 kB").
std::optional<long> ReadKib(const std::string &file, std::string_view key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.starts_with(key))
        {
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
        }
    }
    return std::nullopt;
}

struct Options
{
    int settle_ms = 1000;
    int timeout_ms = 20000;
    char **command = nullptr;
};

std::optional<Options> ParseOptions(int argc, char **argv)
{
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--settle" && i + 1 < argc)
        {
            options.settle_ms = std::atoi(argv[++i]);
        }
        else if (arg == "--timeout" && i + 1 < argc)
        {
            options.timeout_ms = std::atoi(argv[++i]);
        }
        else if (arg == "--")
        {
            ++i;
            break;
        }
        else
        {
            return std::nullopt;
        }
    }
    if (i >= argc)
    {
        return std::nullopt;
    }
    options.command = argv + i;
    return options;
}

void EndChild(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
    {
        std::fprintf(stderr, "usage: startup_probe [--settle MS] [--timeout MS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (XDamageQueryExtension(display, &damage_event, &damage_error) == 0)
    {
        std::fprintf(stderr, "startup_probe: the server has no DAMAGE extension\n");
        return 2;
    }
    const int fd = ConnectionNumber(display);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (const int error =
            posix_spawnp(&child, options->command[0], nullptr, nullptr, options->command, environ);
        error != 0)
    {
        std::fprintf(stderr, "startup_probe: cannot start %s: %s\n", options->command[0],
                     std::strerror(error));
        return 2;
    }

    std::map<Window, Damage> damages; // root children created since the start
    Window window = None;
    std::optional<double> map_ms;
    std::optional<double> paint_ms;
    Clock::time_point mapped;
    const auto deadline = start + std::chrono::milliseconds(options->timeout_ms);
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        if (map_ms && now >= mapped + std::chrono::milliseconds(options->settle_ms))
        {
            break;
        }
        if (!map_ms && now >= deadline)
        {
            std::fprintf(stderr, "startup_probe: no window was mapped within %d ms\n", options->timeout_ms);
            EndChild(child);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
        {
            std::fprintf(stderr, "startup_probe: the program ended (status %d) before the measurement\n",
                         status);
            return 1;
        }
        if (XPending(display) == 0)
        {
            const auto until = map_ms ? mapped + std::chrono::milliseconds(options->settle_ms) : deadline;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
            pollfd pfd{fd, POLLIN, 0};
            poll(&pfd, 1, static_cast<int>(std::min<long long>(wait, 50)));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point at = Clock::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == root)
        {
            damages.emplace(event.xcreatewindow.window,
                            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
            XFlush(display);
        }
        else if (event.type == MapNotify && event.xmap.event == root && window == None &&
                 damages.contains(event.xmap.window))
        {
            window = event.xmap.window;
            map_ms = MillisecondsSince(start, at);
            mapped = at;
        }
        else if (event.type == damage_event + XDamageNotify)
        {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (damage.drawable == window && !paint_ms)
            {
                paint_ms = MillisecondsSince(start, at);
            }
        }
    }

    const std::string proc = "/proc/" + std::to_string(child);
    const std::optional<long> rss = ReadKib(proc + "/status", "VmRSS:");
    const std::optional<long> pss = ReadKib(proc + "/smaps_rollup", "Pss:");
    EndChild(child);
    std::printf("%.3f %.3f %ld %ld\n", *map_ms, paint_ms.value_or(-1.0), rss.value_or(-1), pss.value_or(-1));
    return rss && pss && paint_ms ? 0 : 1;
}
