// Tests that put a window on a virtual display (Xvfb) need a few window-manager atoms that the
// framework only looks up, never creates: on a bare Xvfb nobody has made "WM_PROTOCOLS" yet, so
// the framework passes atom 0 to the server and the X error handler ends the process. A window
// manager would have created them; here a static object creates them on a connection of its own
// before main() starts the framework. Without a display it does nothing. libX11 is opened at run time, as
// the framework does, so the test binary needs no link to it.
#include <dlfcn.h>

#include <cstdlib>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;
        void* lib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr)
            return;
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto open = reinterpret_cast<OpenDisplay> (dlsym (lib, "XOpenDisplay"));
        auto intern = reinterpret_cast<InternAtom> (dlsym (lib, "XInternAtom"));
        if (open == nullptr || intern == nullptr)
            return;
        // The connection stays open for the life of the process: a server that loses its last
        // client resets and forgets every atom made since it started. It is kept here, so that
        // the leak checker sees it held, not lost.
        display = open (nullptr);
        if (display != nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING" })
                intern (display, name, 0); // only_if_exists = False: create it
    }

    void* display = nullptr;
};

const WindowManagerAtoms atoms;
} // namespace
