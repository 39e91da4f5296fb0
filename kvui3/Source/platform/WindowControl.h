#pragma once
// Window-manager requests SFML does not offer. The handle is the X11 window of the program
// (sf::WindowHandle). Each call opens its own short display connection.

namespace kv {

// Asks the window manager to minimise (iconify) the window. True when the request was sent;
// false for handle 0, without a display, or when no window manager runs (nobody could
// minimise it, so the window stays as it is).
bool minimiseWindow(unsigned long x11WindowHandle);

// True when the window manager shows the window minimised (its WM_STATE is iconic). False for
// handle 0, without a display or window manager, or for a handle that names no window.
bool windowIsMinimised(unsigned long x11WindowHandle);

// Xlib's errors without its default exit (code 1). An error that names a window or drawable as
// gone (BadWindow, BadDrawable and GLX's like them: destroyed from outside) is recorded for
// windowDestroyed; every
// error is written to stderr (the first 20), and the program goes on. A lost connection to the
// display cannot be gone on from: displayLost runs (it must not return: the close road, which
// ends with an exit), and should it lose the display again on its way, the program exits at
// once with code 0. Once, before the first window.
void installXErrorHandlers(void (*displayLost)());

// True once an X error named the window (its X11 handle) as gone.
bool windowDestroyed(unsigned long x11WindowHandle);

} // namespace kv
