#include "platform/window/buffer_damage.hpp"

namespace console::platform::window {

void BufferDamage::changed(const std::vector<PixelRect>& rects) {
  damage_.insert(damage_.end(), rects.begin(), rects.end());
  for (Behind& b : buffers_) {
    if (b.whole) continue;
    b.parts.insert(b.parts.end(), rects.begin(), rects.end());
    // A buffer long unused is filled whole when its turn comes.
    if (b.parts.size() > mostParts) renew(static_cast<int>(&b - buffers_.data()));
  }
}

void BufferDamage::renew(int buffer) {
  Behind& b = buffers_[static_cast<std::size_t>(buffer)];
  b.whole = true;
  b.parts.clear();
}

BufferDamage::Showing BufferDamage::show(int buffer) {
  Behind& b = buffers_[static_cast<std::size_t>(buffer)];
  Showing s;
  s.copyWhole = b.whole;
  if (!b.whole) s.copy = std::move(b.parts);
  // A buffer filled whole may differ from the last one anywhere.
  s.damageWhole = b.whole || damage_.size() > mostParts;
  if (!s.damageWhole) s.damage = std::move(damage_);
  b = Behind{false, {}};
  damage_.clear();
  return s;
}

}  // namespace console::platform::window
