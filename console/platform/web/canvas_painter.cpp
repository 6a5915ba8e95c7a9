/*
 * Shows a picture on the page's canvas by sending it as RGBA bytes with the range of rows to
 * redraw. paint narrows the range by comparing with shown_, scales those rows when the canvas is
 * too narrow, converts them, and then keeps the picture as shown_, which the next paint compares
 * with and repaint draws from.
 */
#include "platform/web/canvas_painter.hpp"

#include <cstring>
#include <utility>

#include "platform/web/web_page_calls.hpp"

namespace console::platform::web {

void CanvasPainter::paint(std::vector<std::uint32_t> picture, std::uint32_t border) {
  const int width = pictureWidth;
  const int height = pictureHeight;
  const int deviceWidth = web_canvas_device_width();
  const int deviceHeight = web_canvas_device_height();
  // A canvas with no size, or at least as wide as the picture, gets it unscaled.
  const bool scale = deviceWidth > 0 && deviceHeight > 0 && deviceWidth < width;
  if (scale != scaled_ || (scale && (scaler_.area().width != deviceWidth || scaler_.area().height != deviceHeight))) {
    scaled_ = scale;
    if (scale) {
      scaler_.setArea(PixelRect{0, 0, deviceWidth, deviceHeight});
      scaledPixels_.assign(static_cast<std::size_t>(deviceWidth) * static_cast<std::size_t>(deviceHeight), 0);
    }
    shown_.clear();  // a canvas of another size is drawn whole
  }
  // Only the pixel rows that changed go to the canvas.
  int first = 0;
  int last = height;
  // An emptied shown_ differs in size, so the range stays whole. Otherwise it shrinks from both
  // ends: with rows 10 and 12 changed it becomes 10 to 13, row 11 included.
  if (shown_.size() == picture.size()) {
    const auto rowSame = [&](int y) {
      return std::memcmp(&picture[static_cast<std::size_t>(y * width)], &shown_[static_cast<std::size_t>(y * width)],
                         static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0;
    };
    while (first < last && rowSame(first)) ++first;
    while (last > first && rowSame(last - 1)) --last;
  }
  const std::uint32_t* pixels = picture.data();
  int canvasWidth = width;
  int canvasHeight = height;
  if (scaled_) {
    canvasWidth = deviceWidth;
    canvasHeight = deviceHeight;
    PixelRect out;
    if (last > first) {
      out = scaler_.draw(picture, PictureRect{0, first, width, last - first}, scaledPixels_.data(), deviceWidth);
    }
    first = out.y;
    last = out.y + out.height;
    pixels = scaledPixels_.data();
  }
  rgba_.resize(static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(canvasHeight) * 4);
  for (std::size_t i = static_cast<std::size_t>(first * canvasWidth); i < static_cast<std::size_t>(last * canvasWidth);
       ++i) {
    const std::uint32_t argb = pixels[i];
    // 0xFF112233 becomes the bytes 11 22 33 FF; the picture's own alpha is ignored.
    rgba_[4 * i] = static_cast<std::uint8_t>(argb >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(argb >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(argb);
    rgba_[4 * i + 3] = 0xFF;
  }
  shown_ = std::move(picture);
  border_ = border;
  web_draw(rgba_.data(), first, last, static_cast<int>(border), canvasWidth, canvasHeight);
}

void CanvasPainter::repaint() {
  if (shown_.empty()) return;
  // Copied, since paint compares its argument with shown_ before replacing it.
  std::vector<std::uint32_t> picture = shown_;
  paint(std::move(picture), border_);
}

}  // namespace console::platform::web
