// The colour adapter's picture as a window or a canvas shows it: 640 x 200
// pixels in the sixteen PC colours, made from what the console hands the
// backend. Plain C++, free of SDL, so that any display can paint from it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform {

inline constexpr int pictureWidth = 640;
inline constexpr int pictureHeight = 200;

// The PC colours 0-15 as 0xAARRGGBB.
std::uint32_t pcColour(int colour);

// Whether anything in the frame changes with the blink phase.
bool frameBlinks(const DisplayFrame& frame);

// The frame as 640 x 200 pixels, row by row, in the given blink phase.
std::vector<std::uint32_t> composePicture(const DisplayFrame& frame, bool blinkOn);

// A part of the picture, in picture pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture kept up to date from frame to frame: each paint redraws only the
// cells (8 x 8 blocks of the graphics surface) that changed, the cursor's cells
// when it moved, changed shape or blinked, and the blinking cells when the
// phase turned, and tells where, so that a display need send no more than that.
class PicturePainter {
 public:
  PicturePainter();

  // Paints the frame in the blink phase; the areas that changed, as few
  // rectangles of whole cells (the whole picture on the first paint and after
  // a change of mode or width).
  const std::vector<PictureRect>& paint(const DisplayFrame& frame, bool blinkOn);
  // Paints the last frame again in another blink phase.
  const std::vector<PictureRect>& paintBlink(bool blinkOn);

  const std::vector<std::uint32_t>& picture() const { return picture_; }
  bool painted() const { return painted_; }
  // The last frame painted; its cells and pixels are the painter's copies.
  const DisplayFrame& lastFrame() const { return last_; }
  // Whether the last frame changes with the blink phase.
  bool blinks() const { return blinks_; }

 private:
  struct CursorMark {
    bool shown = false;
    int row = 0;  // 0-based cell
    int column = 0;
    int startLine = 0;
    int stopLine = 0;
    bool operator==(const CursorMark&) const = default;
  };
  void markChanges(const DisplayFrame& frame, bool blinkOn, bool whole);
  void paintCell(int row, int column);
  void collectRects();

  std::vector<std::uint32_t> picture_;
  std::vector<std::uint8_t> cells_;
  std::vector<std::uint8_t> pixels_;
  DisplayFrame last_;
  bool painted_ = false;
  bool blinkOn_ = true;
  bool blinks_ = false;
  CursorMark cursor_;
  std::array<bool, 80 * 25> dirty_{};
  std::vector<PictureRect> rects_;
};

}  // namespace console::platform
