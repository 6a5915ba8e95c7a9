// The window itself, on SDL's dummy video driver: what it draws, the keys
// and the pen it reports.
#include "platform/window/window_platform.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/glyphs.hpp"
#include "platform/picture_painter.hpp"
#include "replay/replay_folder.hpp"
#include "support/headless_console.hpp"
#include "support/temp_folder.hpp"

namespace console::platform::window {
namespace {

class WindowTest : public ::testing::Test {
 public:
  void SetUp() override {
    // SDL's dummy video driver keeps the window's pixels in memory (the
    // offscreen one loads the system's EGL, which leaks on every window).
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
  std::unique_ptr<WindowPlatform> window;
  std::vector<std::uint8_t> cells;
  std::vector<std::uint32_t> shown;
  int width = 0;
  int height = 0;

  void read() { shown = window->readWindow(width, height); }
  void send(SDL_Event event) { window->handleEvent(event); }
};

// Each picture pixel, as a viewer sees it: the window pixel at the middle of
// where it lands when 640 x 200 is stretched over the picture area.
std::uint32_t shownPixel(const WindowTest& t, const PixelRect& area, int x, int y) {
  const double scaleX = area.width / 640.0;
  const double scaleY = area.height / 200.0;
  return t.pixel(area.x + static_cast<int>((x + 0.5) * scaleX), area.y + static_cast<int>((y + 0.5) * scaleY));
}

TEST_F(WindowTest, FirstWindowIsTheLargestAtFourThirdsOnTheDisplay) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  window->present(textFrame());
  read();
  // The dummy display is 1024 x 768, itself 4:3: the window takes all of it.
  EXPECT_EQ(usable.w, 1024);
  EXPECT_EQ(usable.h, 768);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowTest, TextFillsTheFourThirdsPictureInsideTheBorder) {
  cells[2 * (2 * 80 + 4)] = 'A';
  cells[2 * (2 * 80 + 4) + 1] = 0x1E;
  DisplayFrame frame = textFrame();
  frame.border = 4;
  window->present(frame);
  read();
  const PixelRect area = window->pictureArea();
  EXPECT_EQ(area.width * 3, area.height * 4);
  EXPECT_EQ(area.x, (width - area.width) / 2);
  EXPECT_EQ(area.y, (height - area.height) / 2);
  EXPECT_GE(area.x, width / 32);
  EXPECT_GE(area.y, height / 32);
  EXPECT_EQ(pixel(0, 0), pcColour(4));
  EXPECT_EQ(pixel(width - 1, height - 1), pcColour(4));
  EXPECT_EQ(pixel(area.x - 1, area.y + 10), pcColour(4));
  EXPECT_EQ(pixel(area.x + area.width, area.y + area.height - 1), pcColour(4));
  EXPECT_EQ(pixel(area.x, area.y), pcColour(0));
  EXPECT_EQ(pixel(area.x + area.width - 1, area.y + area.height - 1), pcColour(0));
  const GlyphRows& glyph = glyphRows('A');
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const std::uint32_t want = (glyph[line] & (0x80 >> bit)) ? pcColour(14) : pcColour(1);
      ASSERT_EQ(shownPixel(*this, area, 4 * 8 + bit, 2 * 8 + line), want) << "line " << line << " bit " << bit;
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
  const PixelRect area = window->pictureArea();
  EXPECT_EQ(shownPixel(*this, area, 100, 50), pcColour(15));
  EXPECT_EQ(shownPixel(*this, area, 101, 50), pcColour(0));
  EXPECT_EQ(shownPixel(*this, area, 100, 51), pcColour(0));
  EXPECT_EQ(shownPixel(*this, area, 99, 49), pcColour(0));
  EXPECT_EQ(pixel(5, 5), pcColour(1));
}

// Where the rim crosses a line through the centre, outward from it: the
// middle of the farthest lit run, weighted by how lit each window pixel is.
double rimMiddle(const std::vector<double>& lit) {
  std::size_t end = lit.size();
  while (end > 0 && lit[end - 1] < 0.05) --end;
  std::size_t begin = end;
  while (begin > 0 && lit[begin - 1] >= 0.05) --begin;
  double sum = 0;
  double weighted = 0;
  for (std::size_t i = begin; i < end; ++i) {
    sum += lit[i];
    weighted += lit[i] * (static_cast<double>(i) + 0.5);
  }
  return weighted / sum;
}

TEST_F(WindowTest, RouletteWheelRimIsRound) {
  // The wheel's rim as the roulette table draws it: radius 100 round (150, 75).
  testing_support::HeadlessConsole h;
  h.con.setScreenMode(ScreenMode::graphics);
  h.con.drawCircle(150, 75, 100, 1);
  std::vector<std::uint8_t> pixels(640 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x)
      pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(h.con.pixel(x, y));
  }
  DisplayFrame frame;
  frame.mode = ScreenMode::graphics;
  frame.pixels = pixels.data();
  for (const auto& [w, h2] : {std::pair{1024, 768}, std::pair{1600, 900}, std::pair{700, 700}}) {
    SDL_SetWindowSize(SDL_GetWindowFromID(1), w, h2);
    window->present(frame);
    read();
    const PixelRect area = window->pictureArea();
    // The centre pixel's middle, in window pixels.
    const double cx = area.x + 150.5 * area.width / 640.0;
    const double cy = area.y + 75.5 * area.height / 200.0;
    const int reach = static_cast<int>(area.width * 115 / 640);  // past the rim, short of anything else
    auto litAt = [&](int x, int y) { return ((pixel(x, y) >> 8) & 0xFF) / 255.0; };
    std::vector<double> right, left, down, up;
    for (int d = 0; d < reach; ++d) {
      right.push_back(litAt(static_cast<int>(cx) + d, static_cast<int>(cy)));
      left.push_back(litAt(static_cast<int>(cx) - d, static_cast<int>(cy)));
      down.push_back(litAt(static_cast<int>(cx), static_cast<int>(cy) + d));
      up.push_back(litAt(static_cast<int>(cx), static_cast<int>(cy) - d));
    }
    const double across = rimMiddle(right) + rimMiddle(left);
    const double tall = rimMiddle(down) + rimMiddle(up);
    SCOPED_TRACE(::testing::Message() << w << " x " << h2 << ": " << across << " across, " << tall << " tall");
    EXPECT_GT(across, area.width * 190 / 640.0);
    EXPECT_NEAR(tall / across, 1.0, 0.01);
  }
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
  // With nothing taken yet, the window may look at SDL's queue a moment later.
  std::optional<Key> first;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!first && std::chrono::steady_clock::now() < deadline) first = window->takeKey();
  ASSERT_TRUE(first.has_value());
  std::string got(1, static_cast<char>(first->character));
  while (const auto key = window->takeKey()) got += static_cast<char>(key->character);
  EXPECT_EQ(got, "abcdefghijklmno");
}

// An input method's word, or text pasted through it, comes as one text event
// of several characters: it is typed in full, however many the buffer holds.
TEST_F(WindowTest, TextOfSeveralCharactersAtOnceIsKeptWholeAndKeysPressedMeanwhileComeAfterIt) {
  send(textInput("0123456789abcdefghijklmnopqrst"));
  for (const char* single : {"u", "v"}) send(textInput(single));
  std::string got;
  while (const auto key = window->takeKey()) got += static_cast<char>(key->character);
  EXPECT_EQ(got, "0123456789abcdefghijklmnopqrstuv");
}

TEST_F(WindowTest, TextOfSeveralCharactersAtOnceReachesAnEntryWhole) {
  const std::string word = "Twenty-one characters";  // 21
  SDL_Event text = textInput(word.c_str());
  SDL_PushEvent(&text);
  SDL_Event enter = keyDown(SDLK_RETURN, 0);
  SDL_PushEvent(&enter);
  // The entry on the window, without the program's end (which leaves the window standing).
  Console con(std::move(window));
  EXPECT_EQ(con.inputLine("", true), word);
}

TEST_F(WindowTest, AltEnterSwitchesToTheFullScreenAndBackWithoutAKey) {
  SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
  ASSERT_FALSE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN);
  send(keyDown(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN);
  SDL_Event repeated = keyDown(SDLK_RETURN, KMOD_LALT);
  repeated.key.repeat = 1;  // held down: still full screen
  send(repeated);
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN);
  send(keyDown(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN);
  EXPECT_FALSE(window->takeKey().has_value());
  // Enter alone, and with Ctrl, are the game's.
  send(keyDown(SDLK_RETURN, 0));
  send(keyDown(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN);
  const auto enter = window->takeKey();
  ASSERT_TRUE(enter.has_value());
  EXPECT_EQ(int(enter->character), 13);
  const auto lineFeed = window->takeKey();
  ASSERT_TRUE(lineFeed.has_value());
  EXPECT_EQ(int(lineFeed->character), 10);
}

TEST_F(WindowTest, OnlyWhatChangedIsSentToTheDisplay) {
  DisplayFrame frame = textFrame();
  frame.cursorVisible = true;
  frame.cursorRow = 20;
  frame.cursorColumn = 30;
  frame.now = 0;  // blink phase on
  window->present(frame);
  read();
  const PixelRect area = window->pictureArea();
  // At most the window pixels that one cell reaches into, blended edges included.
  const long long oneCell = static_cast<long long>(area.width * 8 / 640 + 2) * (area.height * 8 / 200 + 2);
  long long sent = window->pixelsSent();
  window->present(frame);
  EXPECT_EQ(window->pixelsSent() - sent, 0) << "nothing changed";
  cells[2 * (5 * 80 + 7)] = 'M';
  window->present(frame);
  EXPECT_GT(window->pixelsSent() - sent, 0);
  EXPECT_LE(window->pixelsSent() - sent, oneCell) << "one cell";
  read();
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool lit = glyphRows('M')[line] & (0x80 >> bit);
      ASSERT_EQ(shownPixel(*this, area, 7 * 8 + bit, 5 * 8 + line), pcColour(lit ? 7 : 0));
    }
  }
  sent = window->pixelsSent();
  frame.now = blinkHalfPeriod;  // the cursor blinks off
  window->present(frame);
  EXPECT_GT(window->pixelsSent() - sent, 0);
  EXPECT_LE(window->pixelsSent() - sent, oneCell) << "the cursor";
  sent = window->pixelsSent();
  frame.now = 2 * blinkHalfPeriod;
  frame.cursorColumn = 31;  // and on again, one cell on
  window->present(frame);
  EXPECT_LE(window->pixelsSent() - sent, 2 * oneCell) << "the cursor moving";
  sent = window->pixelsSent();
  frame.border = 3;  // the border alone
  window->present(frame);
  const long long borderPixels =
      static_cast<long long>(width) * height - static_cast<long long>(area.width) * area.height;
  EXPECT_EQ(window->pixelsSent() - sent, borderPixels);
  read();
  EXPECT_EQ(pixel(1, 1), pcColour(3));
  EXPECT_EQ(shownPixel(*this, area, 30 * 8 + 3, 19 * 8 + 7), pcColour(7));  // the cursor's line, light grey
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
  const PixelRect area = window->pictureArea();
  // Row 10, column 20 (0-based 9 and 19), somewhere inside the cell.
  const int x = area.x + (19 * 8 + 3) * area.width / 640;
  const int y = area.y + (9 * 8 + 6) * area.height / 200;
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

// Ended through the handlers, as SIGTERM from outside would be: a replay's
// temporary folder goes there.
TEST_F(WindowTest, ClosingTheWindowDuringAReplayLeavesNoFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The ending child's temporary directory, named after the test's process, its parent.
  const auto temporaryOf = [](pid_t test) {
    return std::filesystem::temp_directory_path() / ("closed-window-" + std::to_string(test));
  };
  SDL_Event close{};
  close.type = SDL_QUIT;
  EXPECT_EXIT(
      {
        const std::filesystem::path temporary = temporaryOf(getppid());
        std::filesystem::create_directory(temporary);
        setenv("TMPDIR", temporary.c_str(), 1);
        replay::ReplayFolder folder({});
        window->handleEvent(close);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  const auto temporary = testing_support::TempFolder::adopting(temporaryOf(getpid()));
  EXPECT_TRUE(std::filesystem::is_directory(temporary.path())) << "the child made its temporary directory";
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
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
