#include "platform/web/web_platform.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/web/browser_keys.hpp"
#include "platform/web/pointer_pen.hpp"
#include "platform/web/screen_text.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/window/window_picture.hpp"

namespace console::platform::web {

namespace {

constexpr int rows = 25;

// Pixel rows first to last (exclusive) of the 640 x 200 picture changed.
EM_JS(void, web_draw, (const std::uint8_t* rgba, int first, int last, int border),
      { consolePage.draw(rgba, first, last, border); });
EM_JS(void, web_bell, (), { consolePage.bell(); });
EM_JS(void, web_finished, (), { consolePage.finished(); });
// Sleeps until the time is up or, when woken by input, a key arrives.
EM_JS(void, web_wait, (double millis, int wakeOnKey), {
  Asyncify.handleSleep(function(wakeUp) { consolePage.sleep(millis, wakeOnKey, wakeUp); });
});

bool sameFrame(const DisplayFrame& a, const DisplayFrame& b) {
  return a.mode == b.mode && a.width == b.width && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
         a.cursorVisible == b.cursorVisible && a.cursorStartLine == b.cursorStartLine &&
         a.cursorStopLine == b.cursorStopLine && a.border == b.border;
}

}  // namespace

WebPlatform::WebPlatform() = default;
WebPlatform::~WebPlatform() = default;

void WebPlatform::present(const DisplayFrame& frame) {
  const int width = frame.width == 40 ? 40 : 80;
  const std::size_t cellBytes = static_cast<std::size_t>(2 * width * rows);
  const std::size_t pixelBytes = static_cast<std::size_t>(window::pictureWidth) * window::pictureHeight;
  const std::size_t textCells = static_cast<std::size_t>(80 * rows);
  const bool same =
      haveFrame_ && sameFrame(frame, frame_) && (frame.cells == nullptr) == cells_.empty() &&
      (frame.pixels == nullptr) == pixels_.empty() && (frame.cellText == nullptr) == cellText_.empty() &&
      (frame.cells == nullptr || (cells_.size() == cellBytes && std::memcmp(frame.cells, cells_.data(), cellBytes) == 0)) &&
      (frame.pixels == nullptr || std::memcmp(frame.pixels, pixels_.data(), pixelBytes) == 0) &&
      (frame.cellText == nullptr ||
       std::memcmp(frame.cellText, cellText_.data(), textCells * sizeof(std::int16_t)) == 0);
  if (same) {
    redrawIfDue(frame.now);
    return;
  }
  frame_ = frame;
  if (frame.cells != nullptr) {
    cells_.assign(frame.cells, frame.cells + cellBytes);
    frame_.cells = cells_.data();
  } else {
    cells_.clear();
  }
  if (frame.pixels != nullptr) {
    pixels_.assign(frame.pixels, frame.pixels + pixelBytes);
    frame_.pixels = pixels_.data();
  } else {
    pixels_.clear();
  }
  if (frame.cellText != nullptr) {
    cellText_.assign(frame.cellText, frame.cellText + textCells);
    frame_.cellText = cellText_.data();
  } else {
    cellText_.clear();
  }
  haveFrame_ = true;
  blinks_ = window::frameBlinks(frame_);
  shownBlinkOn_ = window::blinkPhaseOn(frame.now);
  draw();
}

void WebPlatform::draw() {
  std::vector<std::uint32_t> picture = window::composePicture(frame_, shownBlinkOn_);
  // Only the pixel rows that changed go to the canvas.
  const int width = window::pictureWidth;
  int first = 0;
  int last = window::pictureHeight;
  if (shown_.size() == picture.size()) {
    const auto rowSame = [&](int y) {
      return std::memcmp(&picture[static_cast<std::size_t>(y * width)], &shown_[static_cast<std::size_t>(y * width)],
                         static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0;
    };
    while (first < last && rowSame(first)) ++first;
    while (last > first && rowSame(last - 1)) --last;
  }
  rgba_.resize(picture.size() * 4);
  for (std::size_t i = static_cast<std::size_t>(first * width); i < static_cast<std::size_t>(last * width); ++i) {
    const std::uint32_t argb = picture[i];
    rgba_[4 * i] = static_cast<std::uint8_t>(argb >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(argb >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(argb);
    rgba_[4 * i + 3] = 0xFF;
  }
  shown_ = std::move(picture);
  web_draw(rgba_.data(), first, last, static_cast<int>(window::pcColour(frame_.border) & 0xFFFFFF));
}

void WebPlatform::redrawIfDue(Micros now) {
  if (haveFrame_ && blinks_ && window::blinkPhaseOn(now) != shownBlinkOn_) {
    shownBlinkOn_ = window::blinkPhaseOn(now);
    draw();
  }
}

void WebPlatform::bell() {
  if (!finished_) web_bell();
}

std::optional<Key> WebPlatform::takeKey() {
  if (!finished_) pads_.poll(now(), keys_);
  return keys_.take();
}

void WebPlatform::push(const Key& key) {
  if (!finished_) keys_.push(key);  // lost when the buffer is full
}

Micros WebPlatform::now() { return localMicros(); }

void WebPlatform::wait(Micros deadline, bool untilKey) {
  for (;;) {
    const Micros now = this->now();
    const Micros work = runTimedWork(now);
    redrawIfDue(now);
    if (!finished_) pads_.poll(now, keys_);
    if ((untilKey && !keys_.empty()) || now >= deadline) return;
    Micros until = std::min(deadline, work);
    const auto pads = pads_.nextPoll();
    if (pads && !finished_) until = std::min(until, std::max(*pads, now));
    if (blinks_) until = std::min(until, now + window::blinkHalfPeriod - now % window::blinkHalfPeriod);
    // Whole milliseconds, rounded up, so that a wait never ends early and spins.
    web_wait(static_cast<double>(std::max<Micros>((until - now + 999) / 1000, 1)), untilKey ? 1 : 0);
  }
}

bool WebPlatform::keyDown(std::string_view code, std::string_view key, int modifiers) {
  const auto pc = pcKeyForBrowserKey(code, key, modifiers, lockState_);
  if (pc) push(*pc);
  return pc.has_value();
}

void WebPlatform::textTyped(std::string_view utf8) {
  for (const Key& key : pcKeysForTypedText(utf8)) push(key);
}

void WebPlatform::pointer(int kind, double x, double y, double w, double h) {
  if (kind == 0) buttonHeld_ = true;
  if (kind == 2) buttonHeld_ = false;
  if (!penTracked_) return;
  const int columns = haveFrame_ && frame_.mode == ScreenMode::text ? frame_.width : 80;
  const auto at = penReadingAt(x, y, w, h, columns);
  pen_.note(buttonHeld_ && at ? *at : PenReading{}, kind == 0 ? at : std::nullopt);
}

void WebPlatform::trackPen(bool on) {
  penTracked_ = on;
  pen_.reset();
}

std::string WebPlatform::screenText() const {
  std::string out;
  if (!haveFrame_) return out;
  for (const std::string& row : screenRows(frame_)) {
    if (!out.empty()) out += '\n';
    out += row;
  }
  return out;
}

// The last screen (the closing notice) stays; the page takes the next key or
// touch as the way back to the list of games.
void WebPlatform::finish(int) {
  if (finished_) return;
  finished_ = true;
  keys_.clear();
  web_finished();
}

}  // namespace console::platform::web
