// Keyboard layouts in the window, on an X server (Xvfb) with the German, the
// French or the US keymap of the system's keyboard data loaded, keys pressed
// where they stand (xdotool, by key code): the characters a layout types
// reach the game as code page 437 characters (none where it has no such
// character), AltGr's too; Ctrl and Alt combinations have the scan code of
// the key's place, whatever the layout.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/window/window_platform.hpp"
#include "xvfb_server.hpp"

namespace console::platform::window {
namespace {

using xvfb_server::OnDisplay;
using xvfb_server::Xvfb;

enum Held { plain = 0, shift = 1, altGr = 2, ctrl = 4, leftAlt = 8, rightAlt = 16 };

// The key at that place (Linux's number for it, evdev, which the X server's
// key codes are 8 above), pressed with those keys held, as xdotool names it.
std::string pressed(int evdev, int held) {
  std::string combo;
  if (held & shift) combo += "50+";
  if (held & ctrl) combo += "37+";
  if (held & leftAlt) combo += "64+";
  // AltGr is the right Alt key's place (evdev 100) on a German or French keyboard.
  if (held & (altGr | rightAlt)) combo += "108+";
  return combo + std::to_string(evdev + 8);
}

Key chr(int c) { return Key{static_cast<std::uint8_t>(c), 0}; }
Key chrScan(int c, int scan) { return Key{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(scan)}; }
Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

struct Case {
  const char* what;
  int evdev;
  int held;
  std::vector<Key> keys;
};

// Each layout on an X server of its own with its keymap loaded, the window
// open on it with the keyboard's focus.
class LayoutTest : public ::testing::Test {
 public:
  void check(const char* layout, const std::vector<Case>& cases) {
    Xvfb server(800, 600);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
    const std::string& d = server.display();
    ASSERT_EQ(std::system(("setxkbmap -display " + d + " -layout " + layout + " -print | xkbcomp -w 0 - " + d).c_str()),
              0)
        << "no keymap for " << layout << " (xkb-data, x11-xkb-utils)";
    OnDisplay on(d);
    WindowPlatform window("layout test");
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    window.sleepUntil(window.now() + 50'000);
    ASSERT_EQ(std::system("xdotool search --name '^layout test$' windowfocus"), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layout) + ": " + c.what);
      // Then a space, after which nothing more of the case can come.
      ASSERT_EQ(std::system(("xdotool key " + pressed(c.evdev, c.held) + " 65").c_str()), 0);
      std::vector<Key> got;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline && (got.empty() || got.back() != Key{' ', 0})) {
        window.sleepUntil(window.now() + 5'000);
        while (auto key = window.takeKey()) got.push_back(*key);
      }
      ASSERT_FALSE(got.empty());
      ASSERT_EQ(got.back(), (Key{' ', 0})) << "the space never came";
      got.pop_back();
      EXPECT_EQ(got.size(), c.keys.size());
      for (std::size_t i = 0; i < std::min(got.size(), c.keys.size()); ++i) {
        EXPECT_EQ(got[i].character, c.keys[i].character) << "key " << i;
        EXPECT_EQ(got[i].scan, c.keys[i].scan) << "key " << i;
      }
    }
  }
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
