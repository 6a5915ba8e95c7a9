// A window shown through several buffers in turn, each of which the display
// may still be reading while the picture changes: which parts of each buffer
// are behind the picture, and which the display must be told changed since
// the buffer it was last given. Plain C++, free of any display.
#pragma once

#include <vector>

#include "platform/window/window_layout.hpp"

namespace console::platform::window {

class BufferDamage {
 public:
  explicit BufferDamage(int buffers) : buffers_(static_cast<std::size_t>(buffers)) {}

  // The picture changed there.
  void changed(const std::vector<PixelRect>& rects);
  // The buffer is new, or of a new size: all of it is behind.
  void renew(int buffer);

  struct Showing {
    bool copyWhole = false;         // copy the whole picture into the buffer...
    std::vector<PixelRect> copy;    // ...or these parts of it
    bool damageWhole = false;       // tell the display all of it changed...
    std::vector<PixelRect> damage;  // ...or these parts
  };
  // The buffer is to be shown next: what to copy into it first and what to
  // tell the display. From then on it is up to date.
  Showing show(int buffer);

 private:
  // Past this many parts, the whole is copied or told instead.
  static constexpr std::size_t mostParts = 64;
  struct Behind {
    bool whole = true;
    std::vector<PixelRect> parts;
  };
  std::vector<Behind> buffers_;
  std::vector<PixelRect> damage_;  // since the display was last given a buffer
};

}  // namespace console::platform::window
