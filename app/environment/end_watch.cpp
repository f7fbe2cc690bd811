#include "environment/end_watch.h"

#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

void EndWithin(std::chrono::milliseconds limit, int status)
{
    const std::string line = "shisoku: the toolkit did not end within " + std::to_string(limit.count()) +
                             " ms of the window's close; ending without it\n";
    std::thread(
        [limit, status, line]
        {
            std::this_thread::sleep_for(limit);
            // Nothing that could wait for the hung thread: no stdio lock, no exit handlers. The
            // program writes nothing buffered on stdout.
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
            std::_Exit(status);
        })
        .detach();
}
