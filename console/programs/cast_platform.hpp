// The terminal output of a replay as an asciicast v2 file: what the terminal
// backend would write for each frame (80 x 25, the PC colours exactly), at the
// recording's own times, ended as the backend hands a terminal back (colours
// reset, autowrap on, the cursor shown where the console's stands), so that a
// player leaves the viewer's terminal as it found it. The header carries the
// duration, and the start as a Unix time where the recording's clock holds a
// date: that clock is the local time of the machine that recorded it, read
// here in this machine's time zone, since a recording does not say its own.
#pragma once

#include <cstdio>
#include <string>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "platform/headless/headless_platform.hpp"

namespace console::programs {

class CastPlatform : public platform::HeadlessPlatform {
 public:
  // Writes to out (left open) once the replay ends; times count from start.
  CastPlatform(std::FILE* out, platform::Micros start, const std::string& title);
  ~CastPlatform() override;
  CastPlatform(const CastPlatform&) = delete;
  CastPlatform& operator=(const CastPlatform&) = delete;

  void present(const platform::DisplayFrame& frame) override;
  void bell() override;
  void finish(int exitCode) override;

 private:
  void event(platform::Micros at, const std::string& text);
  // Once, at the end of the program or of a recording that ends before it
  // does: the hand-back, then the header, which needs the duration, and the events.
  void end();

  std::FILE* out_;
  platform::Micros start_;
  platform::Micros last_;
  std::string title_;
  std::string events_;
  bool written_ = false;
  platform::ansi::ScreenRenderer renderer_;
  platform::ansi::CellPicture shown_;
};

}  // namespace console::programs
