// The window on a real X server (Xvfb, drawn in software): the first window's
// size on displays of three sizes, and what reaches the server's screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/window_layout.hpp"
#include "platform/window/window_platform.hpp"
#include "x11_screen.hpp"
#include "xvfb_server.hpp"

// Under the leak checker: libdbus keeps a buffer of the session-bus link that
// SDL's input methods open on X11 and close again.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace console::platform::window {
namespace {

using xvfb_server::OnDisplay;
using xvfb_server::Openbox;
using xvfb_server::Xvfb;

TEST(X11Window, FirstWindowIsTheLargestFourThirdsOnEachDisplay) {
  struct Case {
    int screenWidth, screenHeight, width, height;
  };
  // Xvfb has no panels and no window manager: the usable area is the screen.
  const Case cases[] = {{1280, 800, 1064, 798}, {1024, 768, 1024, 768}, {800, 600, 800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << " x " << c.screenHeight);
    Xvfb server(c.screenWidth, c.screenHeight);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
    OnDisplay on(server.display());
    auto window = std::make_unique<WindowPlatform>("x11 test");
    int width = 0;
    int height = 0;
    window->readWindow(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
}

TEST(X11Window, ChangedCellsReachTheServersScreen) {
  Xvfb server(1024, 768);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
  OnDisplay on(server.display());
  auto window = std::make_unique<WindowPlatform>("x11 test");
  std::vector<std::uint8_t> cells(2 * 80 * 25);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  DisplayFrame frame;
  frame.cells = cells.data();
  frame.border = 1;
  window->present(frame);
  cells[2 * (12 * 80 + 40)] = 0xDB;  // a full block, light red, at row 13, column 41
  cells[2 * (12 * 80 + 40) + 1] = 0x0C;
  window->present(frame);

  // What the server shows. The first window fills this screen, so window and
  // screen pixels are the same.
  int width = 0;
  int height = 0;
  const auto screen = x11_screen::readScreen(server.display(), width, height);
  ASSERT_EQ(screen.size(), 1024u * 768u);
  auto rgb = [&](int px, int py) { return screen[static_cast<std::size_t>(py * width + px)]; };
  const PixelRect area = window->pictureArea();
  const int blockX = area.x + static_cast<int>((40 * 8 + 4) * area.width / 640.0);
  const int blockY = area.y + static_cast<int>((12 * 8 + 4) * area.height / 200.0);
  EXPECT_EQ(rgb(blockX, blockY), pcColour(12) & 0xFFFFFF);
  EXPECT_EQ(rgb(blockX + 20, blockY), pcColour(0) & 0xFFFFFF);
  EXPECT_EQ(rgb(2, 2), pcColour(1) & 0xFFFFFF);
}

// The window's frame from outside, as the server has it.
struct Seen {
  x11_screen::Placed window;
  x11_screen::Placed frame;
};

// Lets the window take the server's and the manager's answers until they show
// what is asked for, or a generous while has passed; gives what was seen last.
Seen settle(WindowPlatform& window, const std::string& display, const std::function<bool(const Seen&)>& done) {
  Seen seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    window.sleepUntil(window.now() + 20'000);
    if (x11_screen::findWindow(display, "x11 test", seen.window, seen.frame) && done(seen)) break;
  }
  return seen;
}

TEST(X11Window, FramedFirstWindowIsTheLargestFourThirdsWhoseFrameFits) {
  const std::pair<int, int> screens[] = {{1280, 800}, {1024, 768}, {800, 600}};
  for (const auto& [screenWidth, screenHeight] : screens) {
    SCOPED_TRACE(::testing::Message() << screenWidth << " x " << screenHeight);
    Xvfb server(screenWidth, screenHeight);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
    OnDisplay on(server.display());
    Openbox manager(server.display());
    ASSERT_TRUE(manager.ready()) << "openbox did not start (scripts/install-deps test installs it)";
    auto window = std::make_unique<WindowPlatform>("x11 test");
    auto inside = [&](const x11_screen::Placed& p) {
      return p.x >= 0 && p.y >= 0 && p.x + p.width <= screenWidth && p.y + p.height <= screenHeight;
    };
    const Seen seen = settle(*window, server.display(), [&](const Seen& s) { return inside(s.frame); });
    // Openbox gives a title bar: the frame is larger than the window.
    const int frameWidth = seen.frame.width - seen.window.width;
    const int frameHeight = seen.frame.height - seen.window.height;
    ASSERT_GT(frameHeight, 0);
    EXPECT_TRUE(inside(seen.frame)) << seen.frame.x << "," << seen.frame.y << " " << seen.frame.width << " x "
                                    << seen.frame.height;
    // The largest 4:3 that leaves room for that frame.
    int unit = 1;
    while (4 * (unit + 1) + frameWidth <= screenWidth && 3 * (unit + 1) + frameHeight <= screenHeight) ++unit;
    EXPECT_EQ(seen.window.width, 4 * unit);
    EXPECT_EQ(seen.window.height, 3 * unit);
    int width = 0;
    int height = 0;
    window->readWindow(width, height);
    EXPECT_EQ(width, seen.window.width);
    EXPECT_EQ(height, seen.window.height);
  }
}

// Alt-Enter as SDL hands it over.
SDL_Event altEnter() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_RETURN;
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  event.key.keysym.mod = KMOD_LALT;
  return event;
}

TEST(X11Window, AltEnterFillsTheScreenAndComesBackWithOrWithoutAWindowManager) {
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "with openbox" : "on the bare server");
    Xvfb server(1280, 800);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
    OnDisplay on(server.display());
    std::unique_ptr<Openbox> manager;
    if (managed) {
      manager = std::make_unique<Openbox>(server.display());
      ASSERT_TRUE(manager->ready()) << "openbox did not start (scripts/install-deps test installs it)";
    }
    auto window = std::make_unique<WindowPlatform>("x11 test");
    const Seen before = settle(*window, server.display(), [](const Seen&) { return true; });
    std::vector<std::uint8_t> cells(2 * 80 * 25);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    cells[2 * (24 * 80 + 79)] = 0xDB;  // a full block, light red, in the last row's last column
    cells[2 * (24 * 80 + 79) + 1] = 0x0C;
    DisplayFrame frame;
    frame.cells = cells.data();
    frame.border = 1;
    window->present(frame);

    // What the screen shows where the window is laid out in a drawing area of that size.
    auto showsPicture = [&](const x11_screen::Placed& at) {
      int width = 0;
      int height = 0;
      const auto screen = x11_screen::readScreen(server.display(), width, height);
      if (screen.size() != 1280u * 800u) return false;
      auto rgb = [&](int px, int py) -> std::uint32_t {
        const int sx = at.x + px;
        const int sy = at.y + py;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) return 0xFF000000u;  // off the screen: no colour
        return screen[static_cast<std::size_t>(sy * width + sx)];
      };
      const PixelRect area = pictureArea(at.width, at.height);
      const int blockX = area.x + static_cast<int>((79 * 8 + 4) * area.width / 640.0);
      const int blockY = area.y + static_cast<int>((24 * 8 + 4) * area.height / 200.0);
      return rgb(blockX, blockY) == (pcColour(12) & 0xFFFFFF) &&
             rgb(at.width - 2, at.height - 2) == (pcColour(1) & 0xFFFFFF) &&
             rgb(area.x + 4, area.y + 4) == (pcColour(0) & 0xFFFFFF);
    };

    window->handleEvent(altEnter());
    const Seen full = settle(*window, server.display(), [](const Seen& s) { return s.window.width == 1280; });
    EXPECT_EQ(full.window.x, 0);
    EXPECT_EQ(full.window.y, 0);
    EXPECT_EQ(full.window.width, 1280);
    EXPECT_EQ(full.window.height, 800);
    int width = 0;
    int height = 0;
    window->readWindow(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(window->pictureArea(), pictureArea(1280, 800));
    window->present(frame);
    EXPECT_TRUE(showsPicture(full.window));

    window->handleEvent(altEnter());
    const Seen back = settle(*window, server.display(), [&](const Seen& s) {
      return s.window.width == before.window.width && s.window.x == before.window.x;
    });
    EXPECT_EQ(back.window.x, before.window.x);
    EXPECT_EQ(back.window.y, before.window.y);
    EXPECT_EQ(back.window.width, before.window.width);
    EXPECT_EQ(back.window.height, before.window.height);
    window->readWindow(width, height);
    EXPECT_EQ(width, before.window.width);
    EXPECT_EQ(height, before.window.height);
    window->present(frame);
    EXPECT_TRUE(showsPicture(back.window));
  }
}

}  // namespace
}  // namespace console::platform::window
