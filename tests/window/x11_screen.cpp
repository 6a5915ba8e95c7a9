/*
 * Each question opens its own connection to the named display and closes it before returning, so
 * nothing is kept between calls. A window is found by searching the tree down from the root by
 * name, then climbing from the match to the ancestor directly under the root; one helper measures
 * both. The manager is asked through a message to the root window, and its answer is awaited as a
 * property change on a probe window.
 */
#include "x11_screen.hpp"

#include <poll.h>

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11_screen {

std::vector<std::uint32_t> readScreen(const std::string& display, int& width, int& height) {
  std::vector<std::uint32_t> out;
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return out;
  XSync(x, False);
  width = DisplayWidth(x, DefaultScreen(x));
  height = DisplayHeight(x, DefaultScreen(x));
  XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image != nullptr) {
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      // The mask keeps the low 24 bits. Pixel (px, y) lands at y * width + px: on a screen 1024
      // wide, (2, 1) is at 1026.
      for (int px = 0; px < width; ++px) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return out;
}

namespace {

// Depth first, a window before its children; None when nothing in the subtree bears exactly this
// name.
Window named(Display* x, Window under, const std::string& name) {
  char* own = nullptr;
  if (XFetchName(x, under, &own) != 0 && own != nullptr) {
    const bool match = name == own;
    XFree(own);
    if (match) return under;
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int n = 0;
  Window found = None;
  if (XQueryTree(x, under, &root, &parent, &children, &n) != 0) {
    for (unsigned int i = 0; i < n && found == None; ++i) found = named(x, children[i], name);
    if (children != nullptr) XFree(children);
  }
  return found;
}

Placed onScreen(Display* x, Window w) {
  Window root = None;
  Window child = None;
  int gx = 0, gy = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(x, w, &root, &gx, &gy, &width, &height, &border, &depth);
  Placed p;
  // XGetGeometry places a window relative to its parent, so the window's own origin is translated
  // to the root instead: at (1, 20) inside a frame at (100, 50), it gives (101, 70).
  XTranslateCoordinates(x, w, root, 0, 0, &p.x, &p.y, &child);
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  return p;
}

}  // namespace

bool findWindow(const std::string& display, const std::string& name, Placed& window, Placed& frame) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XSync(x, False);
  const Window root = DefaultRootWindow(x);
  const Window found = named(x, root, name);
  if (found != None) {
    window = onScreen(x, found);
    // Up to the window that stands on the root window.
    Window top = found;
    // An unframed window stops on the first pass, leaving the frame equal to the window.
    while (true) {
      Window rootBack = None;
      Window parent = None;
      Window* children = nullptr;
      unsigned int n = 0;
      if (XQueryTree(x, top, &rootBack, &parent, &children, &n) == 0) break;
      if (children != nullptr) XFree(children);
      if (parent == root || parent == None) break;
      top = parent;
    }
    frame = onScreen(x, top);
  }
  XCloseDisplay(x);
  return found != None;
}

bool managerAnswers(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const Window root = DefaultRootWindow(x);
  const Window probe = XCreateSimpleWindow(x, root, 0, 0, 10, 10, 0, 0, 0);
  // Selected before the first request goes out, or the answer's PropertyNotify would not be
  // delivered here.
  XSelectInput(x, probe, PropertyChangeMask);
  const Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Asked again on each pass, so a manager that starts during the wait still gets a request.
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = probe;
    ask.xclient.message_type = request;
    ask.xclient.format = 32;
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    // poll watches only the socket; without the flush the request could still sit in Xlib's buffer
    // while it waits.
    XFlush(x);
    pollfd connection{ConnectionNumber(x), POLLIN, 0};
    poll(&connection, 1, 50);
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      answered = answered || (event.type == PropertyNotify && event.xproperty.atom == extents);
    }
  }
  XDestroyWindow(x, probe);
  XCloseDisplay(x);
  return answered;
}

}  // namespace x11_screen
