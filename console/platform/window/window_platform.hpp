// The console in a desktop window with the PC look: the colour adapter's
// 640 x 200 picture, scaled with the PC's aspect, inside the border colour.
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
#include "platform/pen_latch.hpp"
#include "platform/platform.hpp"

namespace console::platform::window {

// Each picture pixel is 2 wide and 4 high in a window of its own size,
// with a margin of border colour around it.
inline constexpr int defaultPixelWidth = 2;
inline constexpr int defaultPixelHeight = 4;
inline constexpr int defaultMargin = 40;

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowPlatform : public Platform {
 public:
  // Opens the window (throws WindowError when SDL's video cannot start).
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

  // The window's pixels as last drawn, 0xAARRGGBB row by row, with their size.
  std::vector<std::uint32_t> readWindow(int& width, int& height);
  // Where the picture stands in the window's drawing area.
  SDL_Rect pictureArea() const;
  // Hands one SDL event to the backend, as the event loop would.
  void handleEvent(const SDL_Event& event);

 private:
  void wait(Micros deadline, bool untilKey);
  void pumpEvents();
  void draw();    // render and show
  void render();  // into the renderer's buffer
  void redrawIfDue(Micros now);
  Micros nextChangeAfter(Micros now) const;
  std::optional<PenReading> penAt(int windowX, int windowY) const;
  [[noreturn]] void endAsTerminated();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The last frame, kept whole since its pointers die when present returns.
  DisplayFrame frame_;
  std::vector<std::uint8_t> cells_;
  std::vector<std::uint8_t> pixels_;
  bool haveFrame_ = false;
  bool blinks_ = false;
  bool shownBlinkOn_ = true;
  Micros bellUntil_ = 0;
  bool shownBell_ = false;
  KeyBuffer keys_;
  bool dropText_ = false;  // the text of a key press that was already taken as a key
  std::uint8_t lockState_ = 0;
  bool finished_ = false;
  // The pen as the sampler's thread reads it.
  std::atomic<bool> penTracked_ = false;
  bool buttonHeld_ = false;
  PenLatch pen_;
};

}  // namespace console::platform::window
