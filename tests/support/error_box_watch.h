#pragma once
// Looking at the error box while it is up: the report shows it modal, in an event loop of its
// own, from within the action that failed, so a test looks at it from a timer.

#include <chrono>
#include <functional>

class TErrorBox;

namespace support
{

// Runs `action`; meanwhile, every `interval` while an error box is up (visible, the active modal
// widget), calls `look` with it. `look` closes the box, or returns to be called again.
void WatchErrorBoxes(const std::function<void()> &action, const std::function<void(TErrorBox &)> &look,
                     std::chrono::milliseconds interval = std::chrono::milliseconds(5));

} // namespace support
