#include "platform/window/window_platform.hpp"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/local_clock.hpp"
#include "platform/window/key_mapping.hpp"
#include "platform/window/window_picture.hpp"

namespace console::platform::window {

namespace {

constexpr Micros bellFlash = 120'000;
constexpr int rows = 25;

void quietLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

WindowPlatform::WindowPlatform(const std::string& title) {
  // SDL would otherwise take over SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_LogSetOutputFunction(quietLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no window: ") + SDL_GetError());
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             pictureWidth * defaultPixelWidth + 2 * defaultMargin,
                             pictureHeight * defaultPixelHeight + 2 * defaultMargin,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pictureWidth,
                                 pictureHeight);
  }
  if (texture_ == nullptr) {
    const std::string error = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("no window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, pictureWidth / 2, pictureHeight);
  SDL_StartTextInput();
  draw();
}

WindowPlatform::~WindowPlatform() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The console's sound has gone before its platform: with nothing of SDL left
  // in use, SDL lets go of what it holds besides (its session-bus link).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void WindowPlatform::present(const DisplayFrame& frame) {
  pumpEvents();
  const int width = frame.width == 40 ? 40 : 80;
  const std::size_t cellBytes = static_cast<std::size_t>(2 * width * rows);
  const std::size_t pixelBytes = static_cast<std::size_t>(pictureWidth) * pictureHeight;
  // The console presents at least once a tick; an unchanged screen is not drawn again.
  const bool same =
      haveFrame_ && frame.mode == frame_.mode && frame.width == frame_.width && frame.cursorRow == frame_.cursorRow &&
      frame.cursorColumn == frame_.cursorColumn && frame.cursorVisible == frame_.cursorVisible &&
      frame.cursorStartLine == frame_.cursorStartLine && frame.cursorStopLine == frame_.cursorStopLine &&
      frame.border == frame_.border && (frame.cells == nullptr) == cells_.empty() &&
      (frame.pixels == nullptr) == pixels_.empty() &&
      (frame.cells == nullptr || (cells_.size() == cellBytes && std::memcmp(frame.cells, cells_.data(), cellBytes) == 0)) &&
      (frame.pixels == nullptr || std::memcmp(frame.pixels, pixels_.data(), pixelBytes) == 0);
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
  // Text written on the graphics surface is already in its pixels.
  frame_.cellText = nullptr;
  haveFrame_ = true;
  blinks_ = frameBlinks(frame_);
  shownBlinkOn_ = blinkPhaseOn(frame.now);
  draw();
}

SDL_Rect WindowPlatform::pictureArea() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // The PC's picture is 4:3 on a screen whose 640 x 200 pixels are twice as
  // high as wide; the margin scales with the window.
  const double scaleX = (width * (1.0 - 2.0 * defaultMargin / 1360.0)) / (pictureWidth * defaultPixelWidth);
  const double scaleY = (height * (1.0 - 2.0 * defaultMargin / 880.0)) / (pictureHeight * defaultPixelHeight);
  const double scale = std::max(0.01, std::min(scaleX, scaleY));
  SDL_Rect area;
  area.w = std::max(1, static_cast<int>(pictureWidth * defaultPixelWidth * scale + 0.5));
  area.h = std::max(1, static_cast<int>(pictureHeight * defaultPixelHeight * scale + 0.5));
  area.x = (width - area.w) / 2;
  area.y = (height - area.h) / 2;
  return area;
}

void WindowPlatform::draw() {
  render();
  SDL_RenderPresent(renderer_);
}

void WindowPlatform::render() {
  const int border = haveFrame_ ? frame_.border & 0x0F : 0;
  std::uint32_t borderColour = pcColour(border);
  shownBell_ = bellUntil_ != 0;
  // The bell flashes the border: white, or black round a white border.
  if (shownBell_) borderColour = pcColour(border == 15 ? 0 : 15);
  SDL_SetRenderDrawColor(renderer_, (borderColour >> 16) & 0xFF, (borderColour >> 8) & 0xFF, borderColour & 0xFF,
                         0xFF);
  SDL_RenderClear(renderer_);
  if (haveFrame_) {
    const auto picture = composePicture(frame_, shownBlinkOn_);
    SDL_UpdateTexture(texture_, nullptr, picture.data(), pictureWidth * 4);
  } else {
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(pictureWidth) * pictureHeight, pcColour(0));
    SDL_UpdateTexture(texture_, nullptr, black.data(), pictureWidth * 4);
  }
  const SDL_Rect area = pictureArea();
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
}

std::vector<std::uint32_t> WindowPlatform::readWindow(int& width, int& height) {
  // What is drawn is drawn again so that the reading does not depend on the
  // renderer keeping its buffer after presenting.
  render();
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
  SDL_RenderPresent(renderer_);
  return out;
}

void WindowPlatform::bell() {
  if (finished_) return;
  bellUntil_ = now() + bellFlash;
  draw();
}

std::optional<Key> WindowPlatform::takeKey() {
  // Always pump first: keys that came while the buffer was full are lost, not
  // kept in SDL's queue for later.
  pumpEvents();
  return keys_.take();
}

void WindowPlatform::setLockKeys(std::uint8_t shiftState) { lockState_ = shiftState; }

Micros WindowPlatform::now() { return terminal::localMicros(); }

Micros WindowPlatform::nextChangeAfter(Micros now) const {
  Micros next = now + microsPerDay;
  if (blinks_) next = std::min(next, now + blinkHalfPeriod - now % blinkHalfPeriod);
  if (bellUntil_ != 0) next = std::min(next, bellUntil_);
  return next;
}

void WindowPlatform::redrawIfDue(Micros now) {
  bool due = false;
  if (bellUntil_ != 0 && now >= bellUntil_) {
    bellUntil_ = 0;
    due = true;
  }
  if (haveFrame_ && blinks_ && blinkPhaseOn(now) != shownBlinkOn_) {
    shownBlinkOn_ = blinkPhaseOn(now);
    due = true;
  }
  if (due) draw();
}

void WindowPlatform::wait(Micros deadline, bool untilKey) {
  pumpEvents();
  while (!(untilKey && !keys_.empty())) {
    const Micros now = this->now();
    redrawIfDue(now);
    if (now >= deadline) return;
    const Micros until = std::min(deadline, nextChangeAfter(now));
    // Whole milliseconds, rounded up, so that a wait never ends early and spins.
    const int timeout = static_cast<int>(std::clamp<Micros>((until - now + 999) / 1000, 1, 1'000'000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 1) {
      handleEvent(event);
      pumpEvents();
    }
  }
}

void WindowPlatform::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) handleEvent(event);
}

void WindowPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      endAsTerminated();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) endAsTerminated();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        draw();
      }
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode sym = event.key.keysym.sym;
      // The system's Num Lock may have made a keypad key Home or 7; the console's decides.
      const SDL_Scancode scancode = event.key.keysym.scancode;
      if (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD) {
        sym = SDL_SCANCODE_TO_KEYCODE(scancode);
      }
      const KeyPress press = pcKeyForPress(sym, event.key.keysym.mod, lockState_);
      dropText_ = !press.typesText;
      if (press.key) keys_.push(*press.key);
      break;
    }
    case SDL_TEXTINPUT:
      if (dropText_) {
        dropText_ = false;
        break;
      }
      for (const Key key : pcKeysForText(event.text.text, SDL_GetModState(), lockState_)) keys_.push(key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) buttonHeld_ = true;
      if (event.type == SDL_MOUSEBUTTONUP) buttonHeld_ = false;
      const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
      const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
      if (!penTracked_) break;
      const auto at = penAt(x, y);
      pen_.note(buttonHeld_ && at ? *at : PenReading{},
                event.type == SDL_MOUSEBUTTONDOWN ? at : std::nullopt);
      break;
    }
    default:
      break;
  }
}

std::optional<PenReading> WindowPlatform::penAt(int windowX, int windowY) const {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  // Mouse positions are in window units; the picture is placed in drawing pixels.
  const double x = static_cast<double>(windowX) * outputWidth / windowWidth;
  const double y = static_cast<double>(windowY) * outputHeight / windowHeight;
  const SDL_Rect area = pictureArea();
  if (x < area.x || y < area.y || x >= area.x + area.w || y >= area.y + area.h) return std::nullopt;
  const int width = haveFrame_ && frame_.mode == ScreenMode::text && frame_.width == 40 ? 40 : 80;
  const int column = std::min(width - 1, static_cast<int>((x - area.x) * width / area.w));
  const int row = std::min(rows - 1, static_cast<int>((y - area.y) * rows / area.h));
  const int cellWidth = pictureWidth / width;
  return PenReading{true, column * cellWidth + cellWidth / 2, row * 8 + 4, row, column};
}

void WindowPlatform::trackPen(bool on) {
  penTracked_ = on;
  pen_.reset();
}

PenReading WindowPlatform::readPen() { return pen_.read(); }

bool WindowPlatform::penTriggered() { return pen_.triggered(); }

void WindowPlatform::endAsTerminated() {
  // Closing the window is the player ending the program, as SIGTERM would.
  SDL_DestroyWindow(window_);
  ::signal(SIGTERM, SIG_DFL);
  ::raise(SIGTERM);
  std::_Exit(128 + SIGTERM);
}

// On the PC the program ends at once with its last screen left standing. A
// window that vanished would take the closing notice with it, so the window
// stays, showing the last screen, until the player presses a key or closes it.
void WindowPlatform::finish(int) {
  if (finished_) return;
  finished_ = true;
  bellUntil_ = 0;
  const std::string title = std::string(SDL_GetWindowTitle(window_)) + " (ended: press a key to close)";
  SDL_SetWindowTitle(window_, title.c_str());
  // Keys typed before the end are not the one that closes the window.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  keys_.clear();
  draw();
  while (true) {
    const Micros now = this->now();
    redrawIfDue(now);
    const int timeout = static_cast<int>(std::max<Micros>(1, (nextChangeAfter(now) - now + 999) / 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(timeout, 60'000)) != 1) continue;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      return;
    }
    if (event.type == SDL_KEYDOWN && pcKeyForPress(event.key.keysym.sym, event.key.keysym.mod, lockState_).key) {
      return;
    }
    if (event.type == SDL_TEXTINPUT) return;
    if (event.type == SDL_WINDOWEVENT) draw();
  }
}

}  // namespace console::platform::window
