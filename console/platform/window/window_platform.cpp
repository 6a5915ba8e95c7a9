#include "platform/window/window_platform.hpp"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/local_clock.hpp"
#include "platform/pen_reading.hpp"
#include "platform/picture_painter.hpp"
#include "platform/window/key_mapping.hpp"
#include "platform/window/video_start.hpp"
#include "platform/window/x11_desktop.hpp"

namespace console::platform::window {

namespace {

constexpr Micros bellFlash = 120'000;

// Takes SDL's log messages and drops them, so that none reach its default output.
void quietLog(void*, int, SDL_LogPriority, const char*) {}

// Alt-Enter switches between the window and the full screen.
bool isFullScreenKey(const SDL_KeyboardEvent& key) {
  // Either Alt will do, but with Ctrl, Shift or AltGr held as well the key is left to the game.
  const Uint16 modifiers = key.keysym.mod;
  return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0 &&
         (modifiers & (KMOD_CTRL | KMOD_SHIFT | KMOD_MODE)) == 0;
}

// In both formats a pixel is 32 bits with red, green and blue where 0xAARRGGBB has them, so the
// scaler can write straight into the surface. Other formats go through shadow_.
bool directFormat(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888;
}

SDL_Rect sdlRect(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.width, r.height}; }

}  // namespace

WindowPlatform::WindowPlatform(const std::string& title) {
  // SDL would otherwise take over SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(quietLog, nullptr);
  startVideo();
  // On X11 the window's own pixels go as shared-memory images, rather than a
  // GL texture redrawn whole for every change. On Wayland SDL has no such
  // pixels: the window sends its own buffers (wayland_buffers), with SDL's
  // texture only where the compositor would not take them.
  const bool wayland = std::string_view(SDL_GetCurrentVideoDriver()) == "wayland";
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, wayland ? "1" : "0");
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  usable_ = PixelRect{usable.x, usable.y, usable.w, usable.h};
  firstSize_ = firstWindow(usable_);
  {
    const QuietStderr quiet;
    window_ = SDL_CreateWindow(title.c_str(), firstSize_.x, firstSize_.y, firstSize_.width, firstSize_.height,
                               SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) {
      if (wayland) wayland_ = WaylandBuffers::forWindow(window_);
      // The window manager's answer to the window being shown tells its frame.
      SDL_PumpEvents();
      fitToFrame();
      surfaceChanged();
    }
  }
  if (surface_ == nullptr) {
    const std::string error = SDL_GetError();
    const std::string driver = SDL_GetCurrentVideoDriver();
    wayland_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    releaseVideo();
    throw WindowError("cannot open a window: the " + driver + " display gave it nothing to draw on (SDL: " + error +
                      ")");
  }
  SDL_SetWindowMinimumSize(window_, pictureWidth / 2, pictureWidth * 3 / 8);
  SDL_StartTextInput();
  pads_.start();
  showWhole();
}

WindowPlatform::~WindowPlatform() {
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  wayland_.reset();
  if (ownPixels_ != nullptr) SDL_FreeSurface(ownPixels_);
  SDL_DestroyWindow(window_);
  // The console's sound has gone before its platform.
  releaseVideo();
}

void WindowPlatform::present(const DisplayFrame& frame) {
  // Events come first so that a resize is dealt with before the frame is drawn.
  pumpEvents();
  shownBlinkOn_ = blinkPhaseOn(frame.now);
  show(painter_.paint(frame, shownBlinkOn_));
}

bool WindowPlatform::surfaceChanged() {
  if (wayland_) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (ownPixels_ != nullptr && width == surfaceWidth_ && height == surfaceHeight_) return false;
    if (ownPixels_ != nullptr) SDL_FreeSurface(ownPixels_);
    ownPixels_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    surface_ = ownPixels_;
    if (surface_ == nullptr) return false;
    surfaceWidth_ = surface_->w;
    surfaceHeight_ = surface_->h;
    scaler_.setArea(window::pictureArea(surfaceWidth_, surfaceHeight_));
    return true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    surface_ = nullptr;
    return false;
  }
  if (surface == surface_ && surface->w == surfaceWidth_ && surface->h == surfaceHeight_) return false;
  surface_ = surface;
  surfaceWidth_ = surface->w;
  surfaceHeight_ = surface->h;
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  if (!directFormat(surface_)) {
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth_, surfaceHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  scaler_.setArea(window::pictureArea(surfaceWidth_, surfaceHeight_));
  return true;
}

std::uint32_t WindowPlatform::borderColour() const {
  const int border = painter_.painted() ? painter_.lastFrame().border & 0x0F : 0;
  // The bell flashes the border: white, or black round a white border.
  if (bellUntil_ != 0) return pcColour(border == 15 ? 0 : 15);
  return pcColour(border);
}

void WindowPlatform::show(const std::vector<PictureRect>& changed) {
  if (surfaceChanged()) {
    showWhole();
    return;
  }
  SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
  if (target == nullptr) return;
  auto* pixels = static_cast<std::uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  std::vector<SDL_Rect> sent;
  const std::uint32_t border = borderColour();
  if (border != shownBorder_) {
    const PixelRect a = scaler_.area();
    const int w = surfaceWidth_;
    const int h = surfaceHeight_;
    for (const SDL_Rect& r :
         {SDL_Rect{0, 0, w, a.y}, SDL_Rect{0, a.y + a.height, w, h - a.y - a.height}, SDL_Rect{0, a.y, a.x, a.height},
          SDL_Rect{a.x + a.width, a.y, w - a.x - a.width, a.height}}) {
      if (r.w <= 0 || r.h <= 0) continue;
      SDL_FillRect(target, &r, border);
      sent.push_back(r);
    }
    shownBorder_ = border;
  }
  for (const PictureRect& part : changed)
    sent.push_back(sdlRect(scaler_.draw(painter_.picture(), part, pixels, pitch)));
  if (sent.empty()) return;
  for (SDL_Rect& r : sent) {
    if (shadow_ != nullptr) {
      SDL_Rect to = r;
      SDL_BlitSurface(shadow_, &r, surface_, &to);
    }
    pixelsSent_ += static_cast<long long>(r.w) * r.h;
  }
  send(sent);
}

void WindowPlatform::send(const std::vector<SDL_Rect>& rects) {
  if (wayland_) {
    wayland_->send(static_cast<const std::uint32_t*>(surface_->pixels), surface_->pitch / 4, surfaceWidth_,
                   surfaceHeight_, rects);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void WindowPlatform::showWhole() {
  surfaceChanged();
  SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
  if (target == nullptr) return;
  shownBorder_ = borderColour();
  SDL_FillRect(target, nullptr, shownBorder_);
  scaler_.draw(painter_.picture(), PictureRect{0, 0, pictureWidth, pictureHeight},
               static_cast<std::uint32_t*>(target->pixels), target->pitch / 4);
  if (shadow_ != nullptr) SDL_BlitSurface(shadow_, nullptr, surface_, nullptr);
  pixelsSent_ += static_cast<long long>(surfaceWidth_) * surfaceHeight_;
  send({SDL_Rect{0, 0, surfaceWidth_, surfaceHeight_}});
}

std::vector<std::uint32_t> WindowPlatform::readWindow(int& width, int& height) {
  width = surfaceWidth_;
  height = surfaceHeight_;
  // Starts as zeros, which is what the caller gets when there is no surface.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  if (surface_ != nullptr) {
    SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
  }
  return out;
}

// Runs on each window event until the window manager has reported a frame, then never acts again.
// A frame of all zeros counts as not yet reported.
void WindowPlatform::fitToFrame() {
  if (frameFitted_) return;
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
      frame.top + frame.left + frame.bottom + frame.right == 0) {
    return;
  }
  // Set before the checks below, so a size the player chose is not overruled by a later event
  // either.
  frameFitted_ = true;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // A size the player chose stays.
  if (width != firstSize_.width || height != firstSize_.height ||
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 || ownFullScreen_) {
    return;
  }
  // On a usable area of 1920 x 1080 the frameless size is 1440 x 1080; a title bar of 30 makes it
  // 1400 x 1050 at 260, 30.
  firstSize_ = firstWindow(usable_, frame);
  SDL_SetWindowSize(window_, firstSize_.width, firstSize_.height);
  SDL_SetWindowPosition(window_, firstSize_.x, firstSize_.y);
}

// Leaves the full screen the same way it was entered: ownFullScreen_ marks a window stretched by
// hand, which SDL does not know as full screen, so it is tested first.
void WindowPlatform::toggleFullScreen() {
  if (ownFullScreen_) {
    ownFullScreen_ = false;
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (windowManagerRunning(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody to ask for the full screen (a bare X server): the window covers
    // the display itself, as it may where no manager stands in the way.
    SDL_Rect display{0, 0, 0, 0};
    // The display index is negative on failure, and the first display is then used. If its bounds
    // are unknown, nothing changes.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
    // The place and size must be saved before the window is stretched, as they are what the way
    // back restores.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    ownFullScreen_ = true;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
  }
  showWhole();
}

void WindowPlatform::bell() {
  if (finished_) return;
  bellUntil_ = now() + bellFlash;
  // No part of the picture changed; show finds the new border colour itself. A second bell during
  // a flash only lengthens it.
  show({});
}

std::optional<Key> WindowPlatform::takeKey() {
  if (!keys_.empty() || steadyMicros() - lastPump_ >= emptyReadInterval) pumpEvents();
  return keys_.take();
}

void WindowPlatform::setLockKeys(std::uint8_t shiftState) { lockState_ = shiftState; }

Micros WindowPlatform::now() { return localMicros(); }

Micros WindowPlatform::nextChangeAfter(Micros now) const {
  Micros next = now + microsPerDay;
  if (painter_.blinks()) next = std::min(next, now + blinkHalfPeriod - now % blinkHalfPeriod);
  if (bellUntil_ != 0) next = std::min(next, bellUntil_);
  const auto repeat = pads_.nextRepeat();
  if (repeat && !finished_) next = std::min(next, std::max(now, *repeat));
  return next;
}

void WindowPlatform::redrawIfDue(Micros now) {
  const bool bellEnded = bellUntil_ != 0 && now >= bellUntil_;
  // Cleared before drawing, since borderColour goes by it. When the phase turns at the same
  // moment, the show for the blink restores the border as well.
  if (bellEnded) bellUntil_ = 0;
  if (painter_.blinks() && blinkPhaseOn(now) != shownBlinkOn_) {
    shownBlinkOn_ = blinkPhaseOn(now);
    show(painter_.paintBlink(shownBlinkOn_));
  } else if (bellEnded) {
    show({});
  }
}

void WindowPlatform::wait(Micros deadline, bool untilKey) {
  pumpEvents();
  for (;;) {
    const Micros now = this->now();
    pads_.repeat(now, keys_);
    if (untilKey && !keys_.empty()) return;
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
  lastPump_ = steadyMicros();
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) handleEvent(event);
  // The text of a key press comes with it: none came, so it was Alt with the key.
  takeAltKey();
  if (!finished_) pads_.repeat(now(), keys_);
}

void WindowPlatform::takeAltKey() {
  if (altOrAltGr_ && altOrAltGr_->key) keys_.push(*altOrAltGr_->key);
  altOrAltGr_.reset();
}

void WindowPlatform::handleEvent(const SDL_Event& event) {
  if (pads_.handle(event, now(), keys_)) return;
  switch (event.type) {
    case SDL_QUIT: endAsTerminated();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) endAsTerminated();
      fitToFrame();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) showWhole();
      // The display lost what it showed; the window's pixels still hold it.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED &&
          (surface_ == nullptr || wayland_ != nullptr || SDL_UpdateWindowSurface(window_) != 0)) {
        showWhole();
      }
      break;
    case SDL_KEYDOWN: {
      if (isFullScreenKey(event.key)) {
        // The window's own key: the game never sees it.
        dropText_ = true;
        if (event.key.repeat == 0) toggleFullScreen();
        break;
      }
      SDL_Keycode sym = event.key.keysym.sym;
      // The system's Num Lock may have made a keypad key Home or 7; the console's decides.
      const SDL_Scancode scancode = event.key.keysym.scancode;
      if (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD) {
        sym = SDL_SCANCODE_TO_KEYCODE(scancode);
      }
      takeAltKey();
      const KeyPress press = pcKeyForPress(sym, scancode, event.key.keysym.mod, lockState_);
      if (mayBeAltGr(event.key.keysym.sym, event.key.keysym.mod)) {
        altOrAltGr_ = AltOrAltGr{press.key, event.key.keysym.sym};
        dropText_ = false;
        break;
      }
      dropText_ = !press.typesText;
      if (press.key) keys_.push(*press.key);
      break;
    }
    case SDL_TEXTINPUT:
      if (altOrAltGr_) {
        const AltOrAltGr pressed = *std::exchange(altOrAltGr_, std::nullopt);
        if (typesItsOwnCharacter(event.text.text, pressed.sym)) {
          if (pressed.key) keys_.push(*pressed.key);
          break;
        }
        // AltGr typed a character of the layout: that is the key.
      } else if (dropText_) {
        dropText_ = false;
        break;
      }
      {
        // Several characters at once are an input method's word or a paste: typed in full.
        const std::vector<Key> typed = pcKeysForText(event.text.text, SDL_GetModState(), lockState_);
        if (typed.size() > 1) {
          keys_.pushText(typed);
        } else {
          for (const Key key : typed) keys_.push(key);
        }
        break;
      }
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
      pen_.note(buttonHeld_ && at ? *at : PenReading{}, event.type == SDL_MOUSEBUTTONDOWN ? at : std::nullopt);
      break;
    }
    default: break;
  }
}

std::optional<PenReading> WindowPlatform::penAt(int windowX, int windowY) const {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  // Mouse positions are in window units; the picture is placed in drawing pixels.
  const double x = static_cast<double>(windowX) * surfaceWidth_ / windowWidth;
  const double y = static_cast<double>(windowY) * surfaceHeight_ / windowHeight;
  const PixelRect area = pictureArea();
  if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return std::nullopt;
  const DisplayFrame& shown = painter_.lastFrame();
  const int width = painter_.painted() && shown.mode == ScreenMode::text && shown.width == 40 ? 40 : 80;
  return penReadingAt(x - area.x, y - area.y, area.width, area.height, width);
}

void WindowPlatform::trackPen(bool on) {
  penTracked_ = on;
  pen_.reset();
}

PenReading WindowPlatform::readPen() { return pen_.read(); }

bool WindowPlatform::penTriggered() { return pen_.triggered(); }

void WindowPlatform::endAsTerminated() {
  // Closing the window is the player ending the program, as SIGTERM would:
  // through the handlers (a replay's folder goes there), then as by default
  // if the shell told us to ignore it.
  SDL_DestroyWindow(window_);
  ::raise(SIGTERM);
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
  // Keys typed and pad buttons pressed before the end are not the one that closes the window.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
  keys_.clear();
  show({});
  while (true) {
    const Micros now = this->now();
    redrawIfDue(now);
    const int timeout = static_cast<int>(std::max<Micros>(1, (nextChangeAfter(now) - now + 999) / 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(timeout, 60'000)) != 1) continue;
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      return;
    }
    if (event.type == SDL_KEYDOWN && isFullScreenKey(event.key)) {
      if (event.key.repeat == 0) toggleFullScreen();
      continue;
    }
    if (event.type == SDL_KEYDOWN && pcKeyForPress(event.key.keysym.sym, event.key.keysym.mod, lockState_).key) {
      return;
    }
    if (event.type == SDL_TEXTINPUT) return;
    // A pad's key closes it too; a pad plugged in or out is noted.
    KeyBuffer padKeys;
    if (pads_.handle(event, now, padKeys) && !padKeys.empty()) return;
    if (event.type == SDL_WINDOWEVENT) handleEvent(event);
  }
}

}  // namespace console::platform::window
