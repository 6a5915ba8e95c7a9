#include "programs/gif_platform.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "programs/gif_library.hpp"

namespace console::programs {

using namespace platform;

namespace {

constexpr int shortestDelay = 2;  // GIF delays are in hundredths; players show 2 at the least
constexpr int longestDelay = 65535;
constexpr Micros lastFrameHeld = 2'000'000;

int indexOf(std::uint32_t pixel) {
  for (int c = 0; c < 16; ++c) {
    if ((pcColour(c) & 0xffffff) == (pixel & 0xffffff)) return c;
  }
  return 0;
}

PictureRect joined(const PictureRect& a, const PictureRect& b) {
  if (a.width == 0) return b;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return {x, y, right - x, bottom - y};
}

}  // namespace

GifPlatform::GifPlatform(const std::string& path, Micros start)
    : HeadlessPlatform(start), gifLibrary_(gif::library()), start_(start), last_(start) {
  if (gifLibrary_ == nullptr) {
    throw std::runtime_error("cannot write " + path + ": giflib (" + gif::soname + ") is not installed");
  }
  const gif::Library& lib = *gifLibrary_;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  int error = 0;
  gif_ = lib.openFileHandle(fd, &error);  // closed with the file
  if (gif_ == nullptr) {
    ::close(fd);
    throw std::runtime_error("cannot write " + path + ": " + lib.errorString(error));
  }
  lib.setGifVersion(gif_, true);
  GifColorType colours[16];
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = pcColour(c);
    colours[c] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                  static_cast<GifByteType>(rgb)};
  }
  ColorMapObject* map = lib.makeMapObject(16, colours);
  lib.putScreenDesc(gif_, pictureWidth, 2 * pictureHeight, 4, 0, map);
  lib.freeMapObject(map);
  // Played over and over.
  const GifByteType loop[] = {1, 0, 0};
  lib.putExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE);
  lib.putExtensionBlock(gif_, 11, "NETSCAPE2.0");
  lib.putExtensionBlock(gif_, 3, loop);
  lib.putExtensionTrailer(gif_);
}

GifPlatform::~GifPlatform() {
  holdTheLast();
  if (gif_ != nullptr) gifLibrary_->closeFile(gif_, nullptr);
}

int GifPlatform::centiseconds(Micros at) const { return static_cast<int>((at - start_ + 5'000) / 10'000); }

void GifPlatform::emit(Micros until) {
  // Each delay is the difference of two times on the timeline, each rounded on
  // its own, so that rounding never adds up and the GIF keeps the recording's pace.
  int delay = centiseconds(until) - centiseconds(pendingSince_);
  putFrame(pendingRect_, std::min(delay, longestDelay));
  // Held longer than a frame can say: the same pixel again, until it is said.
  for (delay -= longestDelay; delay > 0; delay -= longestDelay) {
    putFrame({pendingRect_.x, pendingRect_.y, 1, 1}, std::min(delay, longestDelay));
  }
  pending_ = false;
}

void GifPlatform::putFrame(const PictureRect& r, int delay) {
  const gif::Library& lib = *gifLibrary_;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  control.DelayTime = delay;
  GifByteType extension[4];
  const std::size_t size = lib.gcbToExtension(&control, extension);
  lib.putExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension);
  lib.putImageDesc(gif_, r.x, 2 * r.y, r.width, 2 * r.height, false, nullptr);
  std::vector<GifPixelType> line(static_cast<std::size_t>(r.width));
  const std::vector<std::uint32_t>& picture = held_;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      line[static_cast<std::size_t>(x)] =
          static_cast<GifPixelType>(indexOf(picture[static_cast<std::size_t>(y * pictureWidth + r.x + x)]));
    }
    lib.putLine(gif_, line.data(), r.width);
    lib.putLine(gif_, line.data(), r.width);
  }
  ++frames_;
}

void GifPlatform::present(const DisplayFrame& frame) {
  HeadlessPlatform::present(frame);
  const Micros now = std::max(frame.now, last_);
  last_ = now;
  const std::vector<PictureRect>& changed = painter_.paint(frame, blinkPhaseOn(frame.now));
  if (changed.empty()) return;
  // The frame before holds until this change, unless it is too short to show.
  if (pending_ && centiseconds(now) - centiseconds(pendingSince_) >= shortestDelay) emit(now);
  if (!pending_) {
    pending_ = true;
    pendingSince_ = now;
    pendingRect_ = {};
  }
  for (const PictureRect& r : changed) pendingRect_ = joined(pendingRect_, r);
  held_ = painter_.picture();
}

void GifPlatform::finish(int exitCode) {
  HeadlessPlatform::finish(exitCode);
  holdTheLast();
}

void GifPlatform::holdTheLast() {
  // It stays a while after the recording's end, before the GIF plays again.
  if (pending_) emit(last_ + lastFrameHeld);
}

}  // namespace console::programs
