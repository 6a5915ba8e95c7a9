/*
 * Opens and closes game controllers as SDL reports them and feeds their buttons and left stick to
 * a PadKeys of their own, which puts keys into the caller's buffer. Pads are kept by instance ID,
 * so several can be held at once without mixing their state. After start, the caller passes events
 * to handle and uses nextRepeat to learn when repeat is next due.
 */
#include "platform/window/window_gamepads.hpp"

namespace console::platform::window {

namespace {

// Buttons without a meaning here, such as the shoulders, give nullopt; handle still takes their
// events.
std::optional<PadButton> padButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::right;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::south;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::east;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::back;
    default: return std::nullopt;
  }
}

// Full right or down is 1.0; the other end, -32768, comes out a hair beyond -1.
double axis(Sint16 value) { return value / 32767.0; }

}  // namespace

WindowGamepads::~WindowGamepads() {
  // The controllers must be closed while their subsystem still runs. It is then quit only if start
  // succeeded, to keep SDL's count balanced.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  if (!started_) return;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void WindowGamepads::start() {
  // A and B by where they sit (south and east), whatever a pad's maker printed on them.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // A window without a pad still plays by the keyboard.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool WindowGamepads::handle(const SDL_Event& event, Micros now, KeyBuffer& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return true;
      // An added event carries a device index, but the removed, button and axis events carry the
      // instance ID, so the map needs the latter.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (pads_.count(id) != 0) {
        // SDL counts the openings of a controller, so this undoes just the second one and the pad
        // in the map stays open.
        SDL_GameControllerClose(controller);  // already open: SDL told of it twice
      } else {
        pads_[id].controller = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto pad = pads_.find(event.cdevice.which);
      if (pad != pads_.end()) {
        SDL_GameControllerClose(pad->second.controller);
        // The pad's PadKeys goes with it, so an arrow held at that moment stops repeating.
        pads_.erase(pad);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(event.cbutton.which);
      const auto button = padButton(event.cbutton.button);
      // An event for a pad that is not in the map makes no key but still counts as handled.
      if (pad != pads_.end() && button) {
        pad->second.keys.button(*button, event.type == SDL_CONTROLLERBUTTONDOWN, now, keys);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(event.caxis.which);
      if (pad == pads_.end()) return true;
      Pad& p = pad->second;
      // SDL reports one axis at a time, while stick needs both, so the other keeps its last value:
      // with x at full right, a move of y alone still passes x as 1.0.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        p.x = event.caxis.value;
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        p.y = event.caxis.value;
      } else {
        // The right stick and the triggers are taken without effect.
        return true;
      }
      p.keys.stick(axis(p.x), axis(p.y), now, keys);
      return true;
    }
    default: return false;
  }
}

void WindowGamepads::repeat(Micros now, KeyBuffer& keys) {
  for (auto& [id, pad] : pads_) pad.keys.repeat(now, keys);
}

std::optional<Micros> WindowGamepads::nextRepeat() const {
  std::optional<Micros> next;
  for (const auto& [id, pad] : pads_) {
    const auto at = pad.keys.nextRepeat();
    // Keeps the earliest time over the pads: with repeats due at 500 and 300 the answer is 300.
    // With no pad waiting to repeat it stays empty.
    if (at && (!next || *at < *next)) next = at;
  }
  return next;
}

}  // namespace console::platform::window
