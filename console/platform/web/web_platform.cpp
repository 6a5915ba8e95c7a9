/*
 * Runs the console's screen, keys and pen on one thread that gives way to the page inside wait.
 * present copies each new frame into the object's own buffers, and draw composes a picture from
 * them for painter_, again when the blink phase turns. Typed keys and gamepad keys meet in keys_,
 * which takeKey takes from; wait sleeps until the first of the deadline, timed work, the next pad
 * reading and the next blink. Once finish has run, new keys and bells are dropped.
 */
#include "platform/web/web_platform.hpp"

#include <algorithm>
#include <cstring>

#include "platform/pen_reading.hpp"
#include "platform/picture_painter.hpp"
#include "platform/web/browser_keys.hpp"
#include "platform/web/screen_text.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/web/web_page_calls.hpp"

namespace console::platform::web {

namespace {

constexpr int rows = 25;

// Compares neither the buffer pointers nor now: present compares the contents itself, and a later
// time alone does not make a frame new.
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
  const std::size_t pixelBytes = static_cast<std::size_t>(pictureWidth) * pictureHeight;
  const std::size_t textCells = static_cast<std::size_t>(80 * rows);
  const bool same = haveFrame_ && sameFrame(frame, frame_) && (frame.cells == nullptr) == cells_.empty() &&
                    (frame.pixels == nullptr) == pixels_.empty() && (frame.cellText == nullptr) == cellText_.empty() &&
                    (frame.cells == nullptr ||
                     (cells_.size() == cellBytes && std::memcmp(frame.cells, cells_.data(), cellBytes) == 0)) &&
                    (frame.pixels == nullptr || std::memcmp(frame.pixels, pixels_.data(), pixelBytes) == 0) &&
                    (frame.cellText == nullptr ||
                     std::memcmp(frame.cellText, cellText_.data(), textCells * sizeof(std::int16_t)) == 0);
  if (same) {
    // The frame's time may still have crossed into another blink phase.
    redrawIfDue(frame.now);
    return;
  }
  frame_ = frame;
  if (frame.cells != nullptr) {
    cells_.assign(frame.cells, frame.cells + cellBytes);
    // The copied pointer is turned to the object's own copy before anything draws from frame_.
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
  blinks_ = frameBlinks(frame_);
  shownBlinkOn_ = blinkPhaseOn(frame.now);
  draw();
}

void WebPlatform::draw() { painter_.paint(composePicture(frame_, shownBlinkOn_), pcColour(frame_.border) & 0xFFFFFF); }

void WebPlatform::canvasResized() { painter_.repaint(); }

void WebPlatform::redrawIfDue(Micros now) {
  if (haveFrame_ && blinks_ && blinkPhaseOn(now) != shownBlinkOn_) {
    shownBlinkOn_ = blinkPhaseOn(now);
    draw();
  }
}

void WebPlatform::bell() {
  if (!finished_) web_bell();
}

std::optional<Key> WebPlatform::takeKey() {
  // Polled first, so that a key a pad makes now can be returned by this same call.
  if (!finished_) pads_.poll(now(), keys_);
  const std::optional<Key> key = keys_.take();
  if (key) web_key_taken();
  return key;
}

void WebPlatform::push(const Key& key) {
  if (!finished_) keys_.push(key);  // lost when the buffer is full
}

Micros WebPlatform::now() { return localMicros(); }

void WebPlatform::wait(Micros deadline, bool untilKey) {
  for (;;) {
    const Micros now = this->now();
    // Work runs before the deadline is tested, so even a wait whose time has passed gives hooks
    // and audio a turn.
    const Micros work = runTimedWork(now);
    redrawIfDue(now);
    if (!finished_) pads_.poll(now, keys_);
    if ((untilKey && !keys_.empty()) || now >= deadline) return;
    Micros until = std::min(deadline, work);
    const auto pads = pads_.nextPoll();
    if (pads && !finished_) until = std::min(until, std::max(*pads, now));
    // The next phase boundary: with a half period of 250 and now at 1100, that is 1100 + 250 - 100
    // = 1250.
    if (blinks_) until = std::min(until, now + blinkHalfPeriod - now % blinkHalfPeriod);
    // Whole milliseconds, rounded up, so that a wait never ends early and spins;
    // at most an hour, since the browser's timers fire at once past 2^31 ms.
    web_wait(static_cast<double>(std::clamp<Micros>((until - now + 999) / 1000, 1, 3'600'000)), untilKey ? 1 : 0);
  }
}

bool WebPlatform::keyDown(std::string_view code, std::string_view key, int modifiers) {
  const auto pc = pcKeyForBrowserKey(code, key, modifiers, lockState_);
  if (pc) push(*pc);
  return pc.has_value();
}

void WebPlatform::textTyped(std::string_view utf8, bool together) {
  const std::vector<Key> keys = pcKeysForTypedText(utf8);
  if (!together) {
    for (const Key& key : keys) push(key);
  } else if (!finished_) {
    keys_.pushText(keys);
  }
}

void WebPlatform::pointer(int kind, double x, double y, double w, double h) {
  // Noted even while the pen is untracked, so that tracking begun during a press knows the button
  // is down.
  if (kind == 0) buttonHeld_ = true;
  if (kind == 2) buttonHeld_ = false;
  if (!penTracked_) return;
  const int columns = haveFrame_ && frame_.mode == ScreenMode::text ? frame_.width : 80;
  const auto at = penReadingAt(x, y, w, h, columns);
  // A point outside the picture gives a default reading, as does a raised button; only a press
  // (kind 0) passes its point as the second argument.
  pen_.note(buttonHeld_ && at ? *at : PenReading{}, kind == 0 ? at : std::nullopt);
}

void WebPlatform::trackPen(bool on) {
  penTracked_ = on;
  web_pen_tracked(on ? 1 : 0);
  pen_.reset();
}

std::string WebPlatform::screenText() const {
  std::string out;
  if (!haveFrame_) return out;
  for (const std::string& row : screenRows(frame_)) {
    // A row is never empty, so from the second row on out holds text and each gets its newline.
    if (!out.empty()) out += '\n';
    out += row;
  }
  return out;
}

// The last screen (the closing notice) stays; the page takes the next key or
// touch as the way back to the list of games.
void WebPlatform::finish(int) {
  // A second call would clear the keys and notify the page again.
  if (finished_) return;
  finished_ = true;
  keys_.clear();
  web_finished();
}

}  // namespace console::platform::web
