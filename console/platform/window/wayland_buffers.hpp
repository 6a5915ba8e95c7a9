// The window's pixels on Wayland, sent as the X11 window's are: SDL 2 has no
// window pixels of its own there (its surface would be a GL texture drawn
// whole for every change), so the window keeps its picture in shared-memory
// buffers of its own, attached to SDL's surface, and tells the compositor
// only the rectangles that changed. A buffer the compositor still reads is
// not written; each buffer catches up on what changed since it was last shown.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/buffer_damage.hpp"

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace console::platform::window {

class WaylandBuffers {
 public:
  // For a window on SDL's Wayland driver; null anywhere else, or when the
  // compositor offers no shared memory.
  static std::unique_ptr<WaylandBuffers> forWindow(SDL_Window* window);
  ~WaylandBuffers();
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;

  // Sends the rectangles of the picture (0xAARRGGBB, rows of pitch pixels,
  // width x height) that changed since the last sending.
  void send(const std::uint32_t* picture, int pitch, int width, int height, const std::vector<SDL_Rect>& changed);

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;  // the compositor still reads it
  };
  WaylandBuffers() = default;
  bool make(Buffer& b, int width, int height);
  static void drop(Buffer& b);
  // One the compositor has let go of; more are made while it holds them all.
  Buffer* freeBuffer();
  static void released(void* data, wl_buffer* buffer);

  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_shm* shm_ = nullptr;
  static constexpr int most = 4;
  Buffer buffers_[most];
  int made_ = 2;  // buffers in use
  BufferDamage damage_{most};
};

}  // namespace console::platform::window
