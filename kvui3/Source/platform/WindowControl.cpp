#include "platform/WindowControl.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

bool windowManagerRuns(Display* display, int screen)
{
    // A running window manager owns the WM_Sn selection of its screen.
    char selection[32];
    std::snprintf(selection, sizeof selection, "WM_S%d", screen);
    return XGetSelectionOwner(display, XInternAtom(display, selection, False)) != None;
}

bool xErrorSeen = false;

int recordXError(Display*, XErrorEvent*)
{
    xErrorSeen = true;
    return 0;
}

} // namespace

bool minimiseWindow(unsigned long x11WindowHandle)
{
    if (x11WindowHandle == 0)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int screen = DefaultScreen(display);
    bool sent = windowManagerRuns(display, screen) &&
                XIconifyWindow(display, static_cast<Window>(x11WindowHandle), screen) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

bool windowIsMinimised(unsigned long x11WindowHandle)
{
    if (x11WindowHandle == 0)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool iconic = false;
    if (windowManagerRuns(display, DefaultScreen(display))) {
        // A stale handle must not end the program through Xlib's default error handler.
        xErrorSeen = false;
        XErrorHandler previous = XSetErrorHandler(recordXError);
        Atom wmState = XInternAtom(display, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(display, static_cast<Window>(x11WindowHandle), wmState, 0, 2,
                                        False, wmState, &type, &format, &count, &after, &data);
        XSync(display, False);
        XSetErrorHandler(previous);
        if (status == Success && !xErrorSeen && data && format == 32 && count >= 1)
            iconic = reinterpret_cast<long*>(data)[0] == IconicState;
        if (data)
            XFree(data);
    }
    XCloseDisplay(display);
    return iconic;
}

namespace {

// The resource the latest error of a gone window or drawable named.
volatile unsigned long goneResource = 0;
// GLX's first error code on this display's server (0: unknown); its errors 2, 5, 11 and 12
// (GLXBadDrawable, GLXBadCurrentWindow, GLXBadCurrentDrawable, GLXBadWindow) name a drawable
// that is gone, as BadDrawable does.
int glxFirstError = 0;
void (*displayLostRoad)() = nullptr;

bool namesAGoneDrawable(int code)
{
    if (code == BadWindow || code == BadDrawable)
        return true;
    const int glx = code - glxFirstError;
    return glxFirstError > 0 && (glx == 2 || glx == 5 || glx == 11 || glx == 12);
}

int onXError(Display* display, XErrorEvent* error)
{
    if (namesAGoneDrawable(error->error_code))
        goneResource = error->resourceid;
    static int written = 0;
    if (written < 20) {
        written++;
        char text[160] = "";
        // Local tables only: no request goes to the server from here.
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                     error->minor_code, error->resourceid);
    }
    return 0;
}

int onXIOError(Display*)
{
    static bool ending = false;
    if (ending)
        std::_Exit(0);
    ending = true;
    std::fputs("Lost the connection to the display\n", stderr);
    if (displayLostRoad)
        displayLostRoad();
    std::exit(0);
}

} // namespace

void installXErrorHandlers(void (*displayLost)())
{
    displayLostRoad = displayLost;
    // Asked here: an error handler may send the server nothing.
    if (Display* display = XOpenDisplay(nullptr)) {
        int opcode = 0, firstEvent = 0;
        if (!XQueryExtension(display, "GLX", &opcode, &firstEvent, &glxFirstError))
            glxFirstError = 0;
        XCloseDisplay(display);
    }
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXIOError);
}

bool windowDestroyed(unsigned long x11WindowHandle)
{
    return x11WindowHandle != 0 && goneResource == x11WindowHandle;
}

} // namespace kv
