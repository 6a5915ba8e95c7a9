// A square icon from part of the 640 x 200 picture, as the eye sees it on a
// 4:3 screen, where a pixel is 2.4 times as tall as it is wide.
#pragma once

#include <cstdint>
#include <vector>

namespace game_icon {

inline constexpr double pixelAspect = 2.4;

// A part of the picture, in its pixels; square on the screen when width is
// pixelAspect times height.
struct Crop {
  int left = 0;
  int top = 0;
  int width = 640;
  int height = 200;
};

// The part of the picture (pictureWidth pixels a row, 0xAARRGGBB) shrunk to
// size x size pixels, each the mean colour of the area it covers; what lies
// outside the picture counts as black.
std::vector<std::uint32_t> iconFromPicture(const std::vector<std::uint32_t>& picture, int pictureWidth,
                                           const Crop& crop, int size);

// The same to width x height pixels.
std::vector<std::uint32_t> shrinkPicture(const std::vector<std::uint32_t>& picture, int pictureWidth, const Crop& crop,
                                         int width, int height);

// The crop of the given height centred on (centreX, centreY) that is square on the screen.
Crop squareAround(int centreX, int centreY, int height);

}  // namespace game_icon
