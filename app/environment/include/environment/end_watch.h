#pragma once
// The program's end where the toolkit's own end hangs. Once the window has closed, all that is
// left is the teardown of the application object, and there Qt's Wayland plugin (seen with
// Qt 6.11) can wait for ever: its two reader threads of the Wayland connection are stopped one
// after the other, and a read that the main thread prepared for the first one just before it
// stopped is never cancelled, so the second one waits in wl_display_read_events for a reader
// that is gone. The window is closed by then, but the process stays, and whoever waits for it
// (a session, a launcher, a script) waits too. EndWithin puts a time limit on that teardown.

#include <chrono>

// From now on, the process ends with `status` after `limit` at the latest, saying so in one line
// on stderr if it comes to that; an end before that is left as it is. Returns at once.
void EndWithin(std::chrono::milliseconds limit, int status);
