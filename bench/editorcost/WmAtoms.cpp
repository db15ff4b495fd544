#include <initializer_list>

#include <X11/Xlib.h>

namespace qxbench
{
/** A window manager creates the atoms of its protocols on a desktop's X server; the framework only
    looks them up, and on a bare virtual server the look-up finds none, so that a new window's
    first property change fails. Creates them before the framework connects (they outlive this
    connection on a server that is not reset). */
void createWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (display, name, False);
    XSync (display, False);
    XCloseDisplay (display);
}
} // namespace qxbench
