// Gamepads in the window, through SDL's virtual joystick as a game
// controller: plugged in while the window is open, its buttons and stick are
// the PC's keys; mazechase's entry is accepted by A and its face steered by
// the D-pad. The window runs on SDL's dummy video driver and a clock of the
// test's own, so held keys repeat without real waiting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/maze_game.hpp"
#include "mazechase/maze_play.hpp"
#include "mazechase/maze_screen.hpp"
#include "platform/pad_keys.hpp"
#include "platform/pc_keys.hpp"
#include "platform/window/window_platform.hpp"

namespace console::platform::window {
namespace {

// The window on a clock that moves only when the program waits.
class PadWindow : public WindowPlatform {
 public:
  PadWindow() : WindowPlatform("gamepad test") {}
  Micros now() override { return clock; }
  void waitForActivity(Micros deadline) override { sleepUntil(deadline); }
  void sleepUntil(Micros deadline) override {
    WindowPlatform::sleepUntil(clock);  // takes what SDL has
    clock = std::max(clock, deadline);
  }
  Micros clock = 9LL * 3600 * 1'000'000;
};

// A pad plugged in: SDL's virtual joystick laid out as a game controller.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = this;
    desc.Update = [](void* self) {
      auto& pad = *static_cast<VirtualPad*>(self);
      if (pad.onUpdate) pad.onUpdate();
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ready() const { return joystick_ != nullptr; }
  // Called each time SDL reads the pad (while it takes events in).
  std::function<void()> onUpdate;
  void press(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void stick(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  void unplug() {
    if (joystick_ == nullptr) return;
    const int index = deviceIndex();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

 private:
  int deviceIndex() const {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    }
    return -1;
  }
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public ::testing::Test {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL hands on a pad's events only while one of the program's windows has
    // the keyboard, which the dummy driver's window never gets.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    try {
      auto owned = std::make_unique<PadWindow>();
      window = owned.get();
      platform = std::move(owned);
    } catch (const WindowError& e) {
      GTEST_SKIP() << e.what();
    }
  }
  // What the window takes from SDL after a while on its clock.
  std::vector<Key> keysAfter(Micros wait) {
    window->sleepUntil(window->clock + wait);
    window->sleepUntil(window->clock);
    std::vector<Key> keys;
    while (auto key = window->takeKey()) keys.push_back(*key);
    return keys;
  }
  std::unique_ptr<WindowPlatform> platform;
  PadWindow* window = nullptr;
};

TEST_F(GamepadTest, APadPluggedInLaterIsTheArrowsEnterAndEsc) {
  EXPECT_EQ(window->gamepads(), 0u);
  VirtualPad pad;
  ASSERT_TRUE(pad.ready()) << SDL_GetError();
  EXPECT_TRUE(keysAfter(1000).empty());
  EXPECT_EQ(window->gamepads(), 1u) << "opened when plugged in";
  struct Case {
    SDL_GameControllerButton button;
    Key key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, extendedKey(72)},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, extendedKey(80)},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, extendedKey(75)},
                        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, extendedKey(77)},
                        {SDL_CONTROLLER_BUTTON_A, Key{13, 28}},
                        {SDL_CONTROLLER_BUTTON_START, Key{13, 28}},
                        {SDL_CONTROLLER_BUTTON_B, Key{27, 1}},
                        {SDL_CONTROLLER_BUTTON_BACK, Key{27, 1}}};
  for (const Case& c : cases) {
    pad.press(c.button, true);
    const auto pressed = keysAfter(1000);
    pad.press(c.button, false);
    EXPECT_EQ(pressed, std::vector<Key>{c.key}) << SDL_GameControllerGetStringForButton(c.button);
    EXPECT_TRUE(keysAfter(1000).empty());
  }
  // Buttons that stand for no key.
  for (const auto button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}) {
    pad.press(button, true);
    EXPECT_TRUE(keysAfter(1000).empty()) << SDL_GameControllerGetStringForButton(button);
    pad.press(button, false);
  }
  // The left stick pushed left, held: Left, and after half a second Left again at the keyboard's rate.
  pad.stick(-32767, 0);
  EXPECT_EQ(keysAfter(1000), std::vector<Key>{extendedKey(75)});
  EXPECT_EQ(keysAfter(padRepeatDelay + padRepeatInterval), (std::vector<Key>{extendedKey(75), extendedKey(75)}));
  // Pulled out while held: the repeat stops with it.
  pad.unplug();
  EXPECT_TRUE(keysAfter(1000).empty());
  EXPECT_EQ(window->gamepads(), 0u);
  EXPECT_TRUE(keysAfter(10 * padRepeatDelay).empty());
}

TEST_F(GamepadTest, MazechaseTakesTheGhostCountWithAAndTheFaceGoesWhereTheDPadPoints) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ready()) << SDL_GetError();
  Console con(std::move(platform));
  window->sleepUntil(window->clock);  // the window opens the pad
  ASSERT_EQ(window->gamepads(), 1u);
  // The count typed on the keyboard, then A.
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.text[0] = '3';
  SDL_PushEvent(&typed);
  pad.press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(mazechase::askGhostCount(con), 3);
  pad.press(SDL_CONTROLLER_BUTTON_A, false);

  // The face alone on an open screen, standing still.
  mazechase::MazeGame game;
  con.randomize(12336);
  con.playMusic("mbt255l14");
  con.clearScreen();
  mazechase::drawMaze(con, game.screenNumber);
  mazechase::beginScreen(con, game);
  con.clearScreen();
  game.figureCount = 1;
  mazechase::Figure& face = game.player();
  const int start = mazechase::cellOffset(12, 40);
  face.underCode = mazechase::blankCode;
  face.underAttr = 7;
  face.position = face.previousPosition = start;
  face.direction = mazechase::stopped;
  con.writeScreenByte(start, face.glyph);
  con.writeScreenByte(start + 1, mazechase::normalFigureAttr);

  struct Case {
    SDL_GameControllerButton button;
    int direction;  // 1 right, 2 up, 3 left, 4 down
    int step;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3, -2},
                        {SDL_CONTROLLER_BUTTON_DPAD_UP, 2, -160},
                        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, 2},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    pad.press(c.button, true);
    window->sleepUntil(window->clock);  // the window takes it from SDL
    mazechase::playCycle(con, game);    // the step in the old way; the key is taken after it
    pad.press(c.button, false);
    EXPECT_EQ(face.direction, c.direction);
    const int turned = face.position;
    mazechase::playCycle(con, game);
    EXPECT_EQ(face.position, turned + c.step);
    EXPECT_EQ(con.readScreenByte(face.position), face.glyph) << "the face is in the new cell";
  }
}

TEST_F(GamepadTest, APadsButtonPressedAfterTheEndClosesTheEndedWindowOneBeforeDoesNot) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ready()) << SDL_GetError();
  keysAfter(1000);
  ASSERT_EQ(window->gamepads(), 1u);
  // SDL reads the pad once as the window ends (what was pressed before is
  // thrown away with the keys typed before), then again as it waits: A
  // pressed then closes it. Pressed at the first reading, it would wait on.
  int readings = 0;
  bool pressedBeforeTheWait = false;
  pad.onUpdate = [&] {
    ++readings;
    if (readings == 1) {
      pad.press(SDL_CONTROLLER_BUTTON_B, true);
      pressedBeforeTheWait = true;
    }
    if (readings == 2) pad.press(SDL_CONTROLLER_BUTTON_B, false);
    if (readings == 3) pad.press(SDL_CONTROLLER_BUTTON_A, true);
  };
  window->finish(0);
  pad.onUpdate = nullptr;
  EXPECT_TRUE(pressedBeforeTheWait);
  EXPECT_GE(readings, 3) << "the window closed on the button pressed before its end";
}

}  // namespace
}  // namespace console::platform::window
