// The console in a desktop window with the PC look: the colour adapter's
// 640 x 200 picture at the PC screen's 4:3, inside the border colour. Only what
// changed since the last showing is drawn and sent to the display.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/key_buffer.hpp"
#include "platform/native/native_platform.hpp"
#include "platform/pen_latch.hpp"
#include "platform/picture_painter.hpp"
#include "platform/picture_scaler.hpp"
#include "platform/platform.hpp"
#include "platform/window/wayland_buffers.hpp"
#include "platform/window/window_gamepads.hpp"
#include "platform/window/window_layout.hpp"

namespace console::platform::window {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowPlatform : public NativePlatform {
 public:
  // Opens the window, the largest at 4:3 that fits the display (throws
  // WindowError when there is no display or SDL cannot open a window on it).
  explicit WindowPlatform(const std::string& title);
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  void present(const DisplayFrame& frame) override;
  void bell() override;
  std::optional<Key> takeKey() override;
  void setLockKeys(std::uint8_t shiftState) override;
  Micros now() override;
  void waitForActivity(Micros deadline) override { wait(deadline, true); }
  void sleepUntil(Micros deadline) override { wait(deadline, false); }
  void finish(int exitCode) override;

  void trackPen(bool on) override;
  PenReading readPen() override;
  bool penTriggered() override;

  // The window's pixels as last sent to the display, 0xAARRGGBB row by row, with their size.
  std::vector<std::uint32_t> readWindow(int& width, int& height);
  // Where the picture stands in the window's drawing area.
  PixelRect pictureArea() const { return scaler_.area(); }
  // The window pixels sent to the display so far (for the benchmark and tests of cost).
  long long pixelsSent() const { return pixelsSent_; }
  // Hands one SDL event to the backend, as the event loop would.
  void handleEvent(const SDL_Event& event);
  // The gamepads open now.
  std::size_t gamepads() const { return pads_.count(); }

 private:
  void wait(Micros deadline, bool untilKey);
  void pumpEvents();
  // A key pressed with the right Alt alone whose text did not come: Alt with that key.
  void takeAltKey();
  // Draws and sends the changed parts of the picture, and the border when its
  // colour changed; everything when the window's drawing area is new.
  void show(const std::vector<PictureRect>& changed);
  void showWhole();
  bool surfaceChanged();
  // Sends those rectangles of the window's pixels to the display.
  void send(const std::vector<SDL_Rect>& rects);
  std::uint32_t borderColour() const;
  // Makes the first window smaller, once its frame is known, for the frame to fit the display.
  void fitToFrame();
  void toggleFullScreen();
  void redrawIfDue(Micros now);
  Micros nextChangeAfter(Micros now) const;
  std::optional<PenReading> penAt(int windowX, int windowY) const;
  [[noreturn]] void endAsTerminated();

  SDL_Window* window_ = nullptr;
  PixelRect usable_;     // the display's usable area
  PixelRect firstSize_;  // the first window's drawing area, as placed
  bool frameFitted_ = false;
  bool ownFullScreen_ = false;      // covering the display by itself, with no window manager to ask
  PixelRect windowed_;              // where it stood before that
  SDL_Surface* surface_ = nullptr;  // the window's own pixels, as SDL last handed them out
  SDL_Surface* shadow_ = nullptr;   // 0xAARRGGBB pixels, where the window's are in another format
  // On Wayland: the window's pixels of its own (surface_), and the buffers that take them to the compositor.
  std::unique_ptr<WaylandBuffers> wayland_;
  SDL_Surface* ownPixels_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  PicturePainter painter_;
  PictureScaler scaler_;
  std::uint32_t shownBorder_ = 0;
  bool shownBlinkOn_ = true;
  Micros bellUntil_ = 0;
  long long pixelsSent_ = 0;
  KeyBuffer keys_;
  WindowGamepads pads_;
  Micros lastPump_ = -emptyReadInterval;  // on the steady clock
  bool dropText_ = false;                 // the text of a key press that was already taken as a key
  // A key pressed with the right Alt alone, until its text tells Alt from AltGr.
  struct AltOrAltGr {
    std::optional<Key> key;  // what it is with Alt
    SDL_Keycode sym = SDLK_UNKNOWN;
  };
  std::optional<AltOrAltGr> altOrAltGr_;
  std::uint8_t lockState_ = 0;
  bool finished_ = false;
  // The pen as the sampler's thread reads it.
  std::atomic<bool> penTracked_ = false;
  bool buttonHeld_ = false;
  PenLatch pen_;
};

}  // namespace console::platform::window
