// The console in a browser page: the colour adapter's 640 x 200 picture on a
// canvas, keys from the page's keyboard events, the pointer as the light pen.
// The program's flow stays blocking: its waits yield to the browser (Asyncify).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_buffer.hpp"
#include "platform/pen_latch.hpp"
#include "platform/platform.hpp"
#include "platform/web/canvas_painter.hpp"
#include "platform/web/web_gamepads.hpp"

namespace console::platform::web {

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void present(const DisplayFrame& frame) override;
  void bell() override;
  std::optional<Key> takeKey() override;
  void setLockKeys(std::uint8_t shiftState) override { lockState_ = shiftState; }
  Micros now() override;
  void waitForActivity(Micros deadline) override { wait(deadline, true); }
  void sleepUntil(Micros deadline) override { wait(deadline, false); }
  void finish(int exitCode) override;
  std::unique_ptr<AudioOutput> openAudio(ToneSource& player) override;
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override;

  void trackPen(bool on) override;
  PenReading readPen() override { return pen_.read(); }
  bool penTriggered() override { return pen_.triggered(); }

  // --- From the page's event handlers (they run while the program waits) ---
  // Whether the press is a PC key (taken, or dropped by a full buffer).
  bool keyDown(std::string_view code, std::string_view key, int modifiers);
  // Text typed where no key event says what it was; together: it came at once
  // (an on-screen keyboard's word, a paste) and is typed in full as room frees.
  void textTyped(std::string_view utf8, bool together);
  // A pointer went down (0), moved (1) or up (2) at (x, y) on a canvas shown w x h.
  void pointer(int kind, double x, double y, double w, double h);
  // The 25 rows of the screen as text, one line each.
  std::string screenText() const;
  // The canvas was laid out anew: the picture is drawn again at its size.
  void canvasResized();
  // The canvas's painter, which the page keeps once the program has ended.
  CanvasPainter takePainter() { return std::move(painter_); }
  // Whether any gamepad is connected: its buttons are read at the ticks while one is.
  void gamepadsConnected(bool connected) { pads_.setConnected(connected); }

 private:
  void wait(Micros deadline, bool untilKey);
  void draw();
  void redrawIfDue(Micros now);
  void push(const Key& key);

  // The last frame, kept whole since its pointers die when present returns.
  DisplayFrame frame_;
  std::vector<std::uint8_t> cells_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::int16_t> cellText_;
  bool haveFrame_ = false;
  bool blinks_ = false;
  bool shownBlinkOn_ = true;
  CanvasPainter painter_;
  KeyBuffer keys_;
  WebGamepads pads_;
  std::uint8_t lockState_ = 0;
  bool finished_ = false;
  bool penTracked_ = false;
  bool buttonHeld_ = false;
  PenLatch pen_;
};

}  // namespace console::platform::web
