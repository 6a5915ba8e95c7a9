/*
 * Shows a picture on SDL's Wayland surface through two to four shared-memory buffers. send records
 * the changed rectangles, picks a buffer the compositor is not reading, brings it up to date and
 * commits it with the damage. BufferDamage keeps the account per buffer, by its index in buffers_.
 * The compositor's release events arrive on a private queue, which is read only in freeBuffer, so
 * a buffer stays busy until a later send looks for one.
 */
#include "platform/window/wayland_buffers.hpp"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace console::platform::window {

namespace {

// Called for each global the compositor announces, during the round trip in forWindow. data is the
// address of shm_, which stays null if no shared memory is announced.
void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto** shm = static_cast<wl_shm**>(data);
  if (*shm == nullptr && std::string_view(interface) == wl_shm_interface.name) {
    *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
}
void globalGone(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {global, globalGone};

}  // namespace

// data is the Buffer that make registered. Buffers live in an array inside an object that cannot
// be copied, so the address holds.
void WaylandBuffers::released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

std::unique_ptr<WaylandBuffers> WaylandBuffers::forWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  std::unique_ptr<WaylandBuffers> out(new WaylandBuffers);
  out->display_ = info.info.wl.display;
  out->surface_ = info.info.wl.surface;
  // Our objects' events go to a queue of our own, taken in when we send.
  out->queue_ = wl_display_create_queue(out->display_);
  // The wrapper puts the registry on our queue from its creation. Setting the queue afterwards
  // would leave a gap in which SDL's dispatching could take its events. The shm object, pools and
  // buffers made from it inherit the queue.
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(out->display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), out->queue_);
  wl_registry* registry = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  wl_registry_add_listener(registry, &registryListener, &out->shm_);
  // Waits until the compositor has announced its globals; shm_ is not settled before this.
  wl_display_roundtrip_queue(out->display_, out->queue_);
  wl_registry_destroy(registry);
  if (out->shm_ == nullptr) return nullptr;
  return out;
}

WaylandBuffers::~WaylandBuffers() {
  // Buffers and shm go before the queue they are attached to. The display and surface are SDL's
  // and are not destroyed here, but the connection must still be open at this point.
  for (Buffer& b : buffers_) drop(b);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (queue_ != nullptr) wl_event_queue_destroy(queue_);
}

void WaylandBuffers::drop(Buffer& b) {
  if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
  b.buffer = nullptr;
  b.pixels = nullptr;
  b.busy = false;
}

bool WaylandBuffers::make(Buffer& b, int width, int height) {
  // The old buffer goes first, so after a failure below b.buffer is null and the next send that
  // picks this buffer tries again.
  drop(b);
  // Four bytes a pixel with no padding: 640 x 400 has rows of 2560 bytes and takes 1,024,000 in
  // all.
  const int stride = width * 4;
  b.bytes = static_cast<std::size_t>(stride) * height;
  const int fd = memfd_create("pc-console-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(b.bytes)) != 0) {
    close(fd);
    return false;
  }
  void* memory = mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(b.bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so both can
  // be let go here.
  wl_shm_pool_destroy(pool);
  close(fd);
  b.pixels = static_cast<std::uint32_t*>(memory);
  b.width = width;
  b.height = height;
  static const wl_buffer_listener listener = {released};
  wl_buffer_add_listener(b.buffer, &listener, &b);
  return true;
}

WaylandBuffers::Buffer* WaylandBuffers::freeBuffer() {
  const auto find = [&]() -> Buffer* {
    for (int i = 0; i < made_; ++i) {
      if (!buffers_[i].busy) return &buffers_[i];
    }
    return nullptr;
  };
  // Takes in releases already queued, without waiting; the round trip further down is the slower
  // resort.
  wl_display_dispatch_queue_pending(display_, queue_);
  if (Buffer* b = find()) return b;
  // All still read: the compositor's answer to what we sent may free one.
  if (wl_display_roundtrip_queue(display_, queue_) < 0) return nullptr;
  if (Buffer* b = find()) return b;
  // made_ starts at 2 and grows to most. A buffer added here has no memory yet, which send notices
  // and calls make.
  if (made_ < most) return &buffers_[made_++];
  return nullptr;  // the picture goes with the next showing
}

void WaylandBuffers::send(const std::uint32_t* picture, int pitch, int width, int height,
                          const std::vector<SDL_Rect>& changed) {
  std::vector<PixelRect> rects;
  for (const SDL_Rect& r : changed) rects.push_back(PixelRect{r.x, r.y, r.w, r.h});
  // Recorded before a buffer is sought: if none is free or make fails, the rectangles stay on the
  // account and go out with a later send.
  damage_.changed(rects);
  Buffer* b = freeBuffer();
  if (b == nullptr) return;  // the picture goes with the next showing
  const int index = static_cast<int>(b - buffers_);
  if (b->width != width || b->height != height || b->buffer == nullptr) {
    if (!make(*b, width, height)) return;
    // New memory holds nothing of the picture, so show must answer with a whole copy.
    damage_.renew(index);
  }
  const auto copy = [&](const PixelRect& r) {
    const int x0 = std::max(0, r.x);
    const int y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.width);
    const int y1 = std::min(height, r.y + r.height);
    for (int y = y0; y < y1; ++y) {
      // The picture's rows are pitch pixels apart, the buffer's exactly width.
      std::memcpy(b->pixels + static_cast<std::size_t>(y) * width + x0,
                  picture + static_cast<std::size_t>(y) * pitch + x0, static_cast<std::size_t>(x1 - x0) * 4);
    }
  };
  // show clears the account and counts this buffer as current, so it is called only once the
  // buffer is certain, and its copies must then be made.
  const BufferDamage::Showing showing = damage_.show(index);
  if (showing.copyWhole) copy(PixelRect{0, 0, width, height});
  for (const PixelRect& r : showing.copy) copy(r);
  // Marked before the commit hands it over; writing to it again must wait for released.
  b->busy = true;
  wl_surface_attach(surface_, b->buffer, 0, 0);
  if (showing.damageWhole) wl_surface_damage_buffer(surface_, 0, 0, width, height);
  for (const PixelRect& r : showing.damage) wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
  // The commit applies the attached buffer and its damage together; the flush then sends the
  // requests, which libwayland otherwise holds back.
  wl_surface_commit(surface_);
  wl_display_flush(display_);
}

}  // namespace console::platform::window
