// Keyboard layouts in the window: the German and the French keymaps of the
// system's keyboard data (xkb-data, compiled by libxkbcommon as an X server or
// a Wayland compositor compiles them) turned into the key events and text
// SDL hands over, and what the game gets from them: the characters a layout
// types as code page 437 characters (none where it has no such character),
// AltGr's too; the scan codes of Ctrl and Alt combinations by where the key
// stands, whatever the layout.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_platform.hpp"

namespace console::platform::window {
namespace {

// The keys' places as Linux numbers them (evdev) and SDL names them.
struct Place {
  int evdev;
  SDL_Scancode scancode;
};

std::vector<Place> places() {
  std::vector<Place> out;
  const SDL_Scancode digits[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                 SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0};
  for (int i = 0; i < 10; ++i) out.push_back({2 + i, digits[i]});
  out.push_back({12, SDL_SCANCODE_MINUS});
  out.push_back({26, SDL_SCANCODE_LEFTBRACKET});
  out.push_back({39, SDL_SCANCODE_SEMICOLON});
  out.push_back({40, SDL_SCANCODE_APOSTROPHE});
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      out.push_back({first[r] + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (rows[r][i] - 'a'))});
    }
  }
  return out;
}

SDL_Scancode scancodeOf(int evdev) {
  for (const Place& p : places()) {
    if (p.evdev == evdev) return p.scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

enum Held { plain = 0, shift = 1, altGr = 2, ctrl = 4, leftAlt = 8, rightAlt = 16 };

constexpr int xkbOffset = 8;  // X and xkbcommon key codes are evdev's plus 8

// A real layout, as the desktop's keyboard has it loaded.
class Layout {
 public:
  explicit Layout(const char* name) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", name, "", ""};
    if (context_ != nullptr) keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  ~Layout() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  bool ready() const { return keymap_ != nullptr; }

  // The key press and the text SDL reports for the key at that place with those keys held.
  std::vector<SDL_Event> press(int evdev, int held) const {
    xkb_state* state = xkb_state_new(keymap_);
    const SDL_Keycode sym = static_cast<SDL_Keycode>(xkb_state_key_get_utf32(state, evdev + xkbOffset));
    Uint16 mod = KMOD_NONE;
    const auto hold = [&](int key) { xkb_state_update_key(state, key + xkbOffset, XKB_KEY_DOWN); };
    if (held & shift) hold(42), mod |= KMOD_LSHIFT;
    if (held & ctrl) hold(29), mod |= KMOD_LCTRL;
    if (held & leftAlt) hold(56), mod |= KMOD_LALT;
    // AltGr is the right Alt key, and SDL calls it that.
    if (held & (altGr | rightAlt)) hold(100), mod |= KMOD_RALT;
    char text[16] = {};
    xkb_state_key_get_utf8(state, evdev + xkbOffset, text, sizeof text);
    xkb_state_unref(state);

    std::vector<SDL_Event> events;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = scancodeOf(evdev);
    down.key.keysym.sym = sym;
    down.key.keysym.mod = mod;
    events.push_back(down);
    // SDL sends no text for control characters.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= ' ' && first != 127) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      std::snprintf(typed.text.text, sizeof typed.text.text, "%s", text);
      events.push_back(typed);
    }
    return events;
  }

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
};

Key chr(int c) { return Key{static_cast<std::uint8_t>(c), 0}; }
Key chrScan(int c, int scan) { return Key{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(scan)}; }
Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

struct Case {
  const char* what;
  int evdev;
  int held;
  std::vector<Key> keys;
};

class LayoutTest : public ::testing::Test {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
      window = std::make_unique<WindowPlatform>("layout test");
    } catch (const WindowError& e) {
      GTEST_SKIP() << e.what();
    }
  }
  void check(const char* layoutName, const std::vector<Case>& cases) {
    Layout layout(layoutName);
    ASSERT_TRUE(layout.ready()) << "no keymap for " << layoutName << " (xkb-data)";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layoutName) + ": " + c.what);
      for (const SDL_Event& e : layout.press(c.evdev, c.held)) window->handleEvent(e);
      window->sleepUntil(window->now());  // the window takes in what SDL has
      std::vector<Key> got;
      while (auto key = window->takeKey()) got.push_back(*key);
      ASSERT_EQ(got.size(), c.keys.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].character, c.keys[i].character) << "key " << i;
        EXPECT_EQ(got[i].scan, c.keys[i].scan) << "key " << i;
      }
    }
  }
  std::unique_ptr<WindowPlatform> window;
};

TEST_F(LayoutTest, GermanLayoutTypesItsCharactersAndAltGrs) {
  check("de", {
      {"the key where US has Y types z", 21, plain, {chr('z')}},
      {"the key where US has Z types y", 44, plain, {chr('y')}},
      {"u umlaut", 26, plain, {chr(129)}},
      {"U umlaut", 26, shift, {chr(154)}},
      {"a umlaut", 40, plain, {chr(132)}},
      {"sharp s", 12, plain, {chr(225)}},
      {"Shift-2 is a double quote", 3, shift, {chr('"')}},
      {"Shift-7 is a slash", 8, shift, {chr('/')}},
      {"AltGr-Q is the at sign", 16, altGr, {chr('@')}},
      {"AltGr-8 is a bracket", 9, altGr, {chr('[')}},
      {"AltGr with sharp s is a backslash", 12, altGr, {chr('\\')}},
      {"AltGr-E is the euro sign, which code page 437 has not", 18, altGr, {}},
      {"Ctrl with the z key is Ctrl-Z, scan code where it stands", 21, ctrl, {chrScan(26, 21)}},
      {"Alt with the y key is the Alt code of its place", 44, leftAlt, {ext(44)}},
      {"Alt-1", 2, leftAlt, {ext(120)}},
  });
}

TEST_F(LayoutTest, FrenchLayoutTypesItsCharactersAndAltGrs) {
  check("fr", {
      {"the digit row's first key types an ampersand", 2, plain, {chr('&')}},
      {"with Shift, the digit", 2, shift, {chr('1')}},
      {"e acute", 3, plain, {chr(130)}},
      {"c cedilla", 10, plain, {chr(135)}},
      {"a grave", 11, plain, {chr(133)}},
      {"the key where US has Q types a", 16, plain, {chr('a')}},
      {"the key where US has A types q", 30, plain, {chr('q')}},
      {"the key where US has a semicolon types m", 39, plain, {chr('m')}},
      {"AltGr with a grave is the at sign", 11, altGr, {chr('@')}},
      {"AltGr with the double quote key is the hash sign", 4, altGr, {chr('#')}},
      {"AltGr-E is the euro sign, which code page 437 has not", 18, altGr, {}},
      {"Ctrl with the a key is Ctrl-A, scan code where it stands", 16, ctrl, {chrScan(1, 16)}},
      {"Alt with the ampersand key is Alt-1", 2, leftAlt, {ext(120)}},
      {"Ctrl with the e acute key is Ctrl-2, the NUL character", 3, ctrl, {ext(3)}},
  });
}

TEST_F(LayoutTest, OnTheUsLayoutTheRightAltKeyIsAlt) {
  check("us", {
      {"right Alt with Q", 16, rightAlt, {ext(16)}},
      {"right Alt with 1", 2, rightAlt, {ext(120)}},
      {"left Alt with Q", 16, leftAlt, {ext(16)}},
  });
}

}  // namespace
}  // namespace console::platform::window
