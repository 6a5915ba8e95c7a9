// The window itself, on SDL's dummy video driver: what it draws, the keys
// and the pen it reports.
#include "platform/window/window_platform.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <memory>
#include <string>

#include "glyphs.hpp"
#include "platform/window/window_picture.hpp"

namespace console::platform::window {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's dummy video driver draws in memory with the software renderer
    // (the offscreen one loads the system's EGL, which leaks on every window).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
      window = std::make_unique<WindowPlatform>("window test");
    } catch (const WindowError& e) {
      GTEST_SKIP() << e.what();
    }
    cells.assign(2 * 80 * 25, 0);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  DisplayFrame textFrame() const {
    DisplayFrame frame;
    frame.cells = cells.data();
    return frame;
  }
  std::uint32_t pixel(int x, int y) const { return shown[static_cast<std::size_t>(y * width + x)] | 0xFF000000u; }
  void read() { shown = window->readWindow(width, height); }
  void send(SDL_Event event) { window->handleEvent(event); }

  std::unique_ptr<WindowPlatform> window;
  std::vector<std::uint8_t> cells;
  std::vector<std::uint32_t> shown;
  int width = 0;
  int height = 0;
};

TEST_F(WindowTest, TextIsScaledTwoByFourInsideTheBorder) {
  cells[2 * (2 * 80 + 4)] = 'A';
  cells[2 * (2 * 80 + 4) + 1] = 0x1E;
  DisplayFrame frame = textFrame();
  frame.border = 4;
  window->present(frame);
  read();
  ASSERT_EQ(width, 640 * defaultPixelWidth + 2 * defaultMargin);
  ASSERT_EQ(height, 200 * defaultPixelHeight + 2 * defaultMargin);
  const SDL_Rect area = window->pictureArea();
  EXPECT_EQ(area.x, defaultMargin);
  EXPECT_EQ(area.w, 1280);
  EXPECT_EQ(area.h, 800);
  EXPECT_EQ(pixel(0, 0), pcColour(4));
  EXPECT_EQ(pixel(width - 1, height - 1), pcColour(4));
  EXPECT_EQ(pixel(area.x - 1, area.y + 10), pcColour(4));
  const GlyphRows& glyph = glyphRows('A');
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const std::uint32_t want = (glyph[line] & (0x80 >> bit)) ? pcColour(14) : pcColour(1);
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          ASSERT_EQ(pixel(area.x + (4 * 8 + bit) * 2 + dx, area.y + (2 * 8 + line) * 4 + dy), want)
              << "line " << line << " bit " << bit;
        }
      }
    }
  }
}

TEST_F(WindowTest, GraphicsFrameShowsItsPixels) {
  std::vector<std::uint8_t> pixels(640 * 200, 0);
  pixels[50 * 640 + 100] = 1;
  DisplayFrame frame;
  frame.mode = ScreenMode::graphics;
  frame.pixels = pixels.data();
  frame.border = 1;
  window->present(frame);
  read();
  const SDL_Rect area = window->pictureArea();
  EXPECT_EQ(pixel(area.x + 200, area.y + 200), pcColour(15));
  EXPECT_EQ(pixel(area.x + 201, area.y + 203), pcColour(15));
  EXPECT_EQ(pixel(area.x + 202, area.y + 200), pcColour(0));
  EXPECT_EQ(pixel(area.x + 200, area.y + 204), pcColour(0));
  EXPECT_EQ(pixel(5, 5), pcColour(1));
}

TEST_F(WindowTest, BellFlashesTheBorder) {
  DisplayFrame frame = textFrame();
  frame.border = 2;
  window->present(frame);
  window->bell();
  read();
  EXPECT_EQ(pixel(0, 0), pcColour(15));
  frame.border = 15;
  window->present(frame);
  read();
  EXPECT_EQ(pixel(0, 0), pcColour(0));
}

SDL_Event keyDown(SDL_Keycode sym, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event textInput(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

TEST_F(WindowTest, KeysComeFromPressesAndText) {
  send(keyDown(SDLK_UP, 0));
  send(keyDown(SDLK_a, 0));
  send(textInput("a"));
  send(keyDown(SDLK_x, KMOD_LALT));
  send(textInput("x"));  // the text of Alt-X is not typed as well
  send(keyDown(SDLK_KP_4, 0));
  send(textInput("4"));  // the system's Num Lock typed a digit; the console's is off
  SDL_Event home = keyDown(SDLK_HOME, 0);
  home.key.keysym.scancode = SDL_SCANCODE_KP_7;  // keypad 7 with the system's Num Lock off
  window->setLockKeys(0x60);
  send(home);
  send(keyDown(SDLK_b, 0));
  send(textInput("b"));
  const Key want[] = {{0, 72}, {'a', 0}, {0, 45}, {0, 75}, {'7', 71}, {'B', 0}};
  for (const Key key : want) {
    const auto got = window->takeKey();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(int(got->character), int(key.character));
    EXPECT_EQ(int(got->scan), int(key.scan));
  }
  EXPECT_FALSE(window->takeKey().has_value());
}

// Keys typed while the program does not read wait in SDL's queue; once taken
// from it, 15 are kept, as on the PC, and the rest are lost.
TEST_F(WindowTest, FifteenKeysTypedAheadAreKeptAndTheRestLost) {
  for (int i = 0; i < 20; ++i) {
    SDL_Event press = keyDown(SDLK_a + i, 0);
    SDL_PushEvent(&press);
    SDL_Event text = textInput(std::string(1, static_cast<char>('a' + i)).c_str());
    SDL_PushEvent(&text);
  }
  std::string got;
  while (const auto key = window->takeKey()) got += static_cast<char>(key->character);
  EXPECT_EQ(got, "abcdefghijklmno");
}

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

TEST_F(WindowTest, LeftButtonIsThePenAtTheCellUnderIt) {
  window->present(textFrame());
  const SDL_Rect area = window->pictureArea();
  // Row 10, column 20 (0-based 9 and 19), somewhere inside the cell.
  const int x = area.x + (19 * 8 + 3) * 2;
  const int y = area.y + (9 * 8 + 6) * 4;
  send(mouse(SDL_MOUSEBUTTONDOWN, x, y));
  EXPECT_FALSE(window->readPen().triggered);  // not tracked yet
  window->trackPen(true);
  send(mouse(SDL_MOUSEBUTTONDOWN, x, y));
  EXPECT_TRUE(window->penTriggered());
  EXPECT_EQ(window->readPen(), (PenReading{true, 19 * 8 + 4, 9 * 8 + 4, 9, 19}));
  send(mouse(SDL_MOUSEMOTION, area.x + 1, area.y + 1));
  EXPECT_EQ(window->readPen(), (PenReading{true, 4, 4, 0, 0}));
  send(mouse(SDL_MOUSEBUTTONUP, area.x + 1, area.y + 1));
  EXPECT_FALSE(window->readPen().triggered);
  // A click between two readings is still seen once, at its place.
  send(mouse(SDL_MOUSEBUTTONDOWN, x, y));
  send(mouse(SDL_MOUSEBUTTONUP, x, y));
  EXPECT_EQ(window->readPen(), (PenReading{true, 19 * 8 + 4, 9 * 8 + 4, 9, 19}));
  EXPECT_FALSE(window->readPen().triggered);
  // On the border there is no screen to touch.
  send(mouse(SDL_MOUSEBUTTONDOWN, 2, 2));
  EXPECT_FALSE(window->readPen().triggered);
}

}  // namespace
}  // namespace console::platform::window

namespace console::platform::window {
namespace {

TEST_F(WindowTest, ClosingTheWindowWhilePlayingEndsAsTerminated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SDL_Event close{};
  close.type = SDL_QUIT;
  EXPECT_EXIT(window->handleEvent(close), ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(WindowTest, AfterTheEndTheWindowStaysUntilClosed) {
  window->present(textFrame());
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  window->finish(0);  // returns, rather than ending the process, on the close
  EXPECT_NE(std::string(SDL_GetWindowTitle(SDL_GetWindowFromID(1))).find("ended"), std::string::npos);
}

}  // namespace
}  // namespace console::platform::window
