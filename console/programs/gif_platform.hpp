// The PC picture of a replay as an animated GIF: the window's 640 x 200
// picture (each row shown twice, for the screen's proportions), a frame for
// each change of the picture, held until the next change, as the recording
// timed it (the delays add up to the recording's length, to the hundredth,
// and the last picture is held 2 s more); changes closer than the 1/50 s a
// GIF can show are one frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"

struct GifFileType;

namespace console::programs {

namespace gif {
struct Library;
}

class GifPlatform : public platform::HeadlessPlatform {
 public:
  // Throws std::runtime_error when the file cannot be written.
  GifPlatform(const std::string& path, platform::Micros start);
  ~GifPlatform() override;
  GifPlatform(const GifPlatform&) = delete;
  GifPlatform& operator=(const GifPlatform&) = delete;

  void present(const platform::DisplayFrame& frame) override;
  void finish(int exitCode) override;
  int frames() const { return frames_; }

 private:
  // The time on the GIF's timeline, in its hundredths of a second.
  int centiseconds(platform::Micros at) const;
  void emit(platform::Micros until);
  // The last picture, at the end: of the program, or of a recording that ends
  // before the program does (one a signal ended, a kept top-ten replay).
  void holdTheLast();
  void putFrame(const platform::PictureRect& r, int delay);

  const gif::Library* gifLibrary_;
  GifFileType* gif_ = nullptr;
  platform::PicturePainter painter_;
  std::vector<std::uint32_t> held_;  // the picture of the frame not written yet
  bool pending_ = false;             // a change not written yet
  platform::Micros pendingSince_ = 0;
  platform::PictureRect pendingRect_;
  platform::Micros start_;
  platform::Micros last_;
  int frames_ = 0;
};

}  // namespace console::programs
