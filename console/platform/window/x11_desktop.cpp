/*
 * Asks the X server in two steps: a property on the root window gives the manager's window id,
 * then the root's list of children shows whether that window still exists. Where SDL reports no
 * X11 window, the answer is true before any Xlib call.
 */
#include "platform/window/x11_desktop.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace console::platform::window {

bool windowManagerRunning(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  // A manager names a window of its own on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  Window manager = None;
  // Xlib hands format 32 items back as longs, the size of a Window, so one checked item can be
  // read through the cast.
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    manager = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  if (manager == None) return false;
  // One that has gone leaves the name behind, but not its window.
  Window rootBack = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int n = 0;
  bool alive = false;
  if (XQueryTree(display, root, &rootBack, &parent, &children, &n) != 0) {
    // Only direct children of the root are compared, not windows nested deeper.
    for (unsigned int i = 0; i < n; ++i) alive = alive || children[i] == manager;
    if (children != nullptr) XFree(children);
  }
  return alive;
}

}  // namespace console::platform::window
