// Whether the terminal shows images is asked once, on first entering the
// graphics mode, and its answers, however and whenever they come, never become keys.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "console/console.hpp"
#include "console_state.hpp"
#include "platform/terminal/graphics_replies.hpp"
#include "platform/terminal/graphics_screen.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "pseudo_terminal.hpp"
#include "support/clock_waits.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using console::Console;
using console::KeyString;
using console::ScreenMode;
using namespace console::platform::terminal;

// Each case feeds its reads in order to a filter and compares two results: the bytes let through,
// joined over all reads, and the answers noted on the way.
TEST(ReplyFilter, TakesOutEachAnswerAndNotesWhatItSays) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::string left;  // what goes on to the keys
    bool attributes, sixel, kitty;
    // Width comes first here, but the terminal reports height first: "6;20;10t" is a cell 10 wide
    // and 20 high, and "4;400;640t" an area 640 wide and 400 high.
    int cellWidth, cellHeight, areaWidth, areaHeight;
    // These two are reported width first. They stay 0 when the terminal names no largest size, as
    // in the answer "2;3;0S", which is still taken out.
    int sixelWidth = 0, sixelHeight = 0;
  };
  // In the device attributes the first number is the terminal's class, so a 4 means sixel only
  // after it: "?62;4" has sixel, "?4" has not.
  const Case cases[] = {
      {"xterm as a VT340", {"\x1b[?63;1;2;4;6;9;15;22c"}, "", true, true, false, 0, 0, 0, 0},
      {"no sixel", {"\x1b[?62;22c"}, "", true, false, false, 0, 0, 0, 0},
      {"attribute 4 only as the class", {"\x1b[?4c"}, "", true, false, false, 0, 0, 0, 0},
      {"kitty", {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c"}, "", true, false, true, 10, 20, 0, 0},
      {"kitty refusing", {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62c"}, "", true, false, false, 0, 0, 0, 0},
      {"the text area", {"\x1b[4;400;640t"}, "", false, false, false, 0, 0, 640, 400},
      {"split over reads",
       {"\x1b[6;1", "6;8t\x1b_Gi=3", "1;OK\x1b", "\\\x1b[?6", "4;4c"},
       "",
       true,
       true,
       true,
       8,
       16,
       0,
       0},
      {"keys typed around them", {"a\x1b[A\x1b[?62;4cb\x1b[1;5C"}, "a\x1b[Ab\x1b[1;5C", true, true, false, 0, 0, 0, 0},
      {"keys and mouse only", {"\x1b[<0;5;7M\x1bOP\x1b"}, "\x1b[<0;5;7M\x1bOP\x1b", false, false, false, 0, 0, 0, 0},
      {"garbage", {"\x1b[?zz\x1b[99;1;2t"}, "\x1b[?zz\x1b[99;1;2t", false, false, false, 0, 0, 0, 0},
      {"xterm's largest sixel image",
       {"\x1b[?2;0;1000;1000S\x1b[?63;4c"},
       "",
       true,
       true,
       false,
       0,
       0,
       0,
       0,
       1000,
       1000},
      {"no largest sixel image", {"\x1b[?2;3;0S"}, "", false, false, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A filter keeps its noted answers and any unfinished start between calls, so each case needs
    // a new one.
    ReplyFilter filter;
    std::string left;
    for (const auto& read : c.reads) left += filter.filter(read);
    EXPECT_EQ(left, c.left) << c.name;
    const GraphicsAnswers& a = filter.answers();
    EXPECT_EQ(a.attributesSeen, c.attributes) << c.name;
    EXPECT_EQ(a.sixel, c.sixel) << c.name;
    EXPECT_EQ(a.kitty, c.kitty) << c.name;
    EXPECT_EQ(a.cellWidth, c.cellWidth) << c.name;
    EXPECT_EQ(a.cellHeight, c.cellHeight) << c.name;
    EXPECT_EQ(a.areaWidth, c.areaWidth) << c.name;
    EXPECT_EQ(a.areaHeight, c.areaHeight) << c.name;
    EXPECT_EQ(a.sixelMaxWidth, c.sixelWidth) << c.name;
    EXPECT_EQ(a.sixelMaxHeight, c.sixelHeight) << c.name;
  }
}

// The times are microseconds passed in by hand, so the test steps through the hold without
// sleeping.
TEST(ReplyFilter, TheStartOfAnAnswerWaitsOnlyBrieflyForTheRest) {
  ReplyFilter filter;
  // Alt-_ and Alt-[ look like the start of an answer.
  EXPECT_EQ(filter.filter("\x1b_", 1'000'000), "");
  EXPECT_EQ(filter.releaseStale(1'000'000 + answerHoldMicros / 2), "");
  // The x joins the held bytes but does not restart the hold: the release on the next line comes
  // answerHoldMicros after the Esc, only half a hold after the x.
  EXPECT_EQ(filter.filter("x", 1'000'000 + answerHoldMicros / 2), "");
  EXPECT_EQ(filter.releaseStale(1'000'000 + answerHoldMicros), "\x1b_x") << "handed on as keys";
  EXPECT_EQ(filter.releaseStale(1'000'000 + 2 * answerHoldMicros), "");
  EXPECT_EQ(filter.filter("\x1b[", 5'000'000), "");
  // The C completes a sequence that is no answer, so the held start and the rest come out together
  // at once, without waiting for the hold to run out.
  EXPECT_EQ(filter.filter("1;5C", 5'000'100), "\x1b[1;5C") << "a key split over two reads";
  // An answer split over reads in good time is still taken out.
  EXPECT_EQ(filter.filter("\x1b[?62;", 9'000'000), "");
  // This read comes 1,000 microseconds after the first, so the hold has to be longer than that for
  // the answer to be put together.
  EXPECT_EQ(filter.filter("4c", 9'001'000), "");
  EXPECT_TRUE(filter.answers().sixel);
}

// Found by the fuzz target: a read that ended right after an answer's Esc
// gave the Esc and the rest of the answer as keys.
TEST(ReplyFilter, WhileAnswersAreAwaitedAnAnswerCutOffAfterItsEscIsStillTakenOut) {
  ReplyFilter filter;
  // While answers are awaited, an Esc at the end of a read is held as a possible start of one; the
  // k before it still goes through at once.
  filter.awaitAnswers(true);
  EXPECT_EQ(filter.filter("k\x1b", 1'000'000), "k");
  EXPECT_EQ(filter.filter("[?62;4c", 1'000'000), "");
  EXPECT_TRUE(filter.answers().sixel);
  // The device attributes come last: a lone Esc after them is a key at once.
  EXPECT_EQ(filter.filter("\x1b", 1'000'000), "\x1b");
  ReplyFilter idle;
  EXPECT_EQ(idle.filter("\x1b", 1'000'000), "\x1b") << "nothing awaited: the Esc key is not held";
}

TEST(GraphicsSupport, KittyIsPreferredAndACellSizeIsNeeded) {
  GraphicsAnswers both;
  both.sixel = both.kitty = true;
  both.cellWidth = 9, both.cellHeight = 18;
  EXPECT_EQ(supportFrom(both, 80, 25).protocol, ImageProtocol::kitty);
  GraphicsAnswers sixelByArea;
  sixelByArea.sixel = true;
  sixelByArea.areaWidth = 800, sixelByArea.areaHeight = 500;
  // No cell size was reported, so it is worked out from the text area: 800 / 80 columns = 10 and
  // 500 / 25 rows = 20.
  const GraphicsSupport s = supportFrom(sixelByArea, 80, 25);
  EXPECT_EQ(s.protocol, ImageProtocol::sixel);
  EXPECT_EQ(s.cell.width, 10);
  EXPECT_EQ(s.cell.height, 20);
  // xterm with a large font: 80 cells of 13 pixels exceed its largest sixel image.
  GraphicsAnswers bigFont;
  bigFont.sixel = true;
  bigFont.cellWidth = 13, bigFont.cellHeight = 25;
  bigFont.sixelMaxWidth = bigFont.sixelMaxHeight = 1000;
  EXPECT_EQ(supportFrom(bigFont, 80, 25).protocol, ImageProtocol::none);
  // Now 80 x 12 = 960 pixels across and 24 x 25 = 600 down both fit within 1000.
  bigFont.cellWidth = 12;
  EXPECT_EQ(supportFrom(bigFont, 80, 25).protocol, ImageProtocol::sixel);
  bigFont.cellHeight = 42;  // 24 rows of 42 pixels are more than 1000
  EXPECT_EQ(supportFrom(bigFont, 80, 25).protocol, ImageProtocol::none);
  bigFont.kitty = true;  // kitty's images have no such limit here
  EXPECT_EQ(supportFrom(bigFont, 80, 25).protocol, ImageProtocol::kitty);
  GraphicsAnswers noSize;
  noSize.sixel = noSize.kitty = true;
  // Both protocols are on offer, but with neither a cell size nor a text area there is nothing to
  // scale the picture to.
  EXPECT_EQ(supportFrom(noSize, 80, 25).protocol, ImageProtocol::none);
}

// A terminal on the master side of the pseudo-terminal: when the query comes it
// waits, then answers; afterwards it types a key.
struct AnsweringTerminal {
  // Held by reference and used by the thread until finish() has joined it, so the Pty must outlive
  // this object.
  Pty& pty;
  std::string answer;
  std::chrono::milliseconds delay;
  // Only the thread touches this while it runs; the test reads it through finish(), after the
  // join, so it needs no lock.
  std::string written;  // everything the program wrote
  std::atomic<bool> done{false};
  std::thread thread;

  // The thread starts in the body, when the members it uses through this are all initialised. It
  // collects output until the query appears, waits, answers, types k, and then goes on collecting
  // until finish() is called.
  AnsweringTerminal(Pty& p, std::string a, std::chrono::milliseconds d) : pty(p), answer(std::move(a)), delay(d) {
    thread = std::thread([this] {
      // Bounds the wait for a program that never asks; the answer and the key are then sent all
      // the same.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (written.find("\x1b[c") == std::string::npos && std::chrono::steady_clock::now() < until) {
        written += pty.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(delay);
      if (!answer.empty()) pty.send(answer);
      // The key follows the answer on the same line, so once the program has read the k, every
      // byte of the answer has come before it.
      pty.send("k");
      // Reading must go on: the pseudo-terminal's buffer is finite, and a program writing to a
      // full one would block.
      while (!done) {
        written += pty.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // Picks up what was written between the loop's last read and done being set.
      written += pty.output();
    });
  }
  std::string finish() {
    done = true;
    thread.join();
    return written;
  }
};

KeyString waitForKey(Console& con) { return testing_support::pollKeyFor(con, std::chrono::seconds(20)); }

TEST(GraphicsDetection, EachAnswerChoosesItsWayAndNoAnswerBecomesAKey) {
  struct Case {
    const char* name;
    std::string answer;
    int delayMs;
    const char* expectedImage;  // in what the program writes afterwards, or nullptr for braille
  };
  // The expected sizes follow from the answers. Cells of 8 x 16 make a kitty image of 80 x 8 = 640
  // by 25 x 16 = 400. An area of 800 x 500 gives cells of 10 x 20, and the sixel image is 800 by
  // 24 x 20 = 480, as it leaves out the bottom row.
  const Case cases[] = {
      {"kitty and sixel", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[4;400;640t\x1b[?62;4;22c", 0,
       "\x1b_Ga=T,f=100,s=640,v=400"},
      {"sixel with a text area", "\x1b[4;500;800t\x1b[?63;1;4c", 0, "\x1bP0;1;0q\"1;1;800;480"},
      {"neither", "\x1b[6;16;8t\x1b[?62;22c", 0, nullptr},
      {"garbage", "\x1b[?x\x1b_Q\x1b\\", 0, nullptr},
      {"late", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c", 400, nullptr},
      {"never", "", 300, nullptr},
  };
  for (const Case& c : cases) {
    Pty pty;
    Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    // Has to be listening before the graphics mode is set, since entering that mode sends the
    // query.
    AnsweringTerminal terminal(pty, c.answer, std::chrono::milliseconds(c.delayMs));
    con.setScreenMode(ScreenMode::graphics);
    con.drawLine(0, 0, 639, 199);
    con.printString("Hi");
    const KeyString key = waitForKey(con);
    EXPECT_EQ(key, "k") << c.name << ": the key typed, and no byte of an answer";
    // Stray bytes of an answer could also turn up behind the k, so a few more polls must find
    // nothing.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(con.pollKey().empty()) << c.name;
    const std::string written = terminal.finish();
    // The first and the last place of the query are the same only if it was not repeated.
    EXPECT_EQ(written.find("\x1b[c"), written.rfind("\x1b[c")) << c.name << ": asked once";
    const std::string afterQuery = written.substr(written.find("\x1b[c"));
    if (c.expectedImage) {
      EXPECT_NE(afterQuery.find(c.expectedImage), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(afterQuery.find("\x1b_Ga=T"), std::string::npos) << c.name;
      EXPECT_EQ(afterQuery.find("\x1bP"), std::string::npos) << c.name;
      // These are the first two UTF-8 bytes of U+2800 to U+283F, the braille patterns of up to six
      // dots.
      EXPECT_NE(afterQuery.find("\xe2\xa0"), std::string::npos) << c.name << ": braille";
    }
  }
}

TEST(GraphicsDetection, NothingIsAskedInTextMode) {
  Pty pty;
  std::string written;
  {
    Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    con.printString("text only");
    testing_support::waitTicks(con);
    // Read while the console still exists, after a wait that gives it time to show the text.
    written = pty.output();
  }
  EXPECT_NE(written.find("text only"), std::string::npos);
  EXPECT_EQ(written.find("\x1b[c"), std::string::npos);
  EXPECT_EQ(written.find("\x1b_G"), std::string::npos);
}

TEST(GraphicsDetection, BackInTextModeNoImageIsLeft) {
  Pty pty;
  Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
  AnsweringTerminal terminal(pty, "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c", std::chrono::milliseconds(0));
  con.setScreenMode(ScreenMode::graphics);
  con.drawLine(0, 0, 639, 199);
  EXPECT_EQ(waitForKey(con), "k");
  con.setScreenMode(ScreenMode::text);
  con.printString("back");
  testing_support::waitTicks(con);  // shown before the console waits
  const std::string written = terminal.finish();
  const std::size_t image = written.find("\x1b_Ga=T");
  ASSERT_NE(image, std::string::npos);
  // Searched from the image onwards, so that a deletion sent before any image was shown does not
  // count.
  const std::size_t removed = written.find("\x1b_Ga=d,d=A", image);
  EXPECT_NE(removed, std::string::npos) << "every image deleted";
  EXPECT_LT(removed, written.find("back", image));
}

TEST(GraphicsDetection, AResizeOrAResumeLeavesNoImageBehindAndShowsThePictureAgain) {
  for (const int signal : {SIGWINCH, SIGCONT}) {
    SCOPED_TRACE(signal == SIGWINCH ? "a resize" : "a resume");
    Pty pty;
    Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    AnsweringTerminal terminal(pty, "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c", std::chrono::milliseconds(0));
    con.setScreenMode(ScreenMode::graphics);
    con.drawLine(0, 0, 639, 199);
    EXPECT_EQ(waitForKey(con), "k");
    testing_support::waitTicks(con);  // the picture shown
    // Only a resize changes the terminal's size; 100 x 30 still has room for the 80 x 25 screen. A
    // resume is the signal alone.
    if (signal == SIGWINCH) {
      winsize size{};
      size.ws_row = 30;
      size.ws_col = 100;
      ASSERT_EQ(ioctl(pty.master, TIOCSWINSZ, &size), 0);
    }
    // raise() returns only after a handler has run, so the wait that follows already sees the
    // signal noted.
    std::raise(signal);
    testing_support::waitTicks(con);
    const std::string written = terminal.finish();
    const std::size_t first = written.find("\x1b_Ga=T");
    ASSERT_NE(first, std::string::npos);
    const std::size_t removed = written.find("\x1b_Ga=d,d=A", first);
    ASSERT_NE(removed, std::string::npos) << "every image deleted";
    const std::size_t cleared = written.find("\x1b[2J", removed);
    const std::size_t again = written.find("\x1b_Ga=T", removed);
    ASSERT_NE(again, std::string::npos) << "the picture sent again";
    // Without a clear after the deletion, cleared is npos, the largest value, and this fails as
    // well.
    EXPECT_LT(cleared, again) << "the cells under it cleared first";
  }
}

}  // namespace

namespace {

// Ctrl-C at an entry while the picture is an image: whatever the terminal does
// with its images at the end, "*Break*" and the picture stay, in cells.
TEST(GraphicsDetection, ABreakWhileThePictureIsAnImageLeavesBreakAndThePicture) {
  struct Case {
    const char* name;
    std::string answer;
    const char* image;
  };
  const Case cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c", "\x1b_Ga=T"},
      {"sixel", "\x1b[4;500;800t\x1b[?63;1;4c", "\x1bP0;1;0q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    int exitCode = -1;
    // The Ctrl-C is sent right behind the answer, so it is waiting when the entry begins to read.
    AnsweringTerminal terminal(pty, c.answer + "\x03", std::chrono::milliseconds(0));
    {
      Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
      exitCode = con.run([](Console& g) {
        g.setScreenMode(ScreenMode::graphics);
        g.drawLine(0, 0, 639, 0);
        g.locate(10, 1);
        g.inputLine("Bet? ");
      });
    }
    // The console is gone by now, while the terminal went on reading, so this includes what was
    // written as the session ended.
    const std::string written = terminal.finish();
    EXPECT_NE(exitCode, 0);
    const std::size_t image = written.find(c.image);
    ASSERT_NE(image, std::string::npos) << "the picture was an image";
    terminal_testing::VirtualTerminal screen;
    // The whole output is replayed, and the checks below look at characters in cells, so a picture
    // left only as an image would not pass.
    screen.feed(written);
    EXPECT_EQ(screen.rowText(10), "Bet? *Break*");
    // The line along the top, in braille's top dots.
    EXPECT_EQ(screen.cell(1, 1).glyph, U'\u2809');
    // The line runs to pixel 639; at 640 / 80 = 8 pixels a cell, that is the last column.
    EXPECT_EQ(screen.cell(1, 80).glyph, U'\u2809');
  }
}

}  // namespace
