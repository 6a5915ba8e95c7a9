// The terminal output of a replay as an asciicast v2 file: what the terminal
// backend would write for each frame (80 x 25, the PC colours exactly), at the
// recording's own times.
#pragma once

#include <cstdio>
#include <string>

#include "platform/headless/headless_platform.hpp"
#include "platform/terminal/screen_renderer.hpp"

namespace console::platform::replay {

class CastPlatform : public HeadlessPlatform {
 public:
  // Writes to out (left open); times count from start.
  CastPlatform(std::FILE* out, Micros start, const std::string& title);
  void present(const DisplayFrame& frame) override;
  void bell() override;

 private:
  void event(Micros at, const std::string& text);

  std::FILE* out_;
  Micros start_;
  Micros last_;
  terminal::ScreenRenderer renderer_;
};

}  // namespace console::platform::replay
