// A replay exported: --cast gives an asciicast v2 file whose output, played
// into a terminal, ends on the replay's last screen at the recording's times;
// --gif gives an animated GIF of the picture, a frame per change, timed so.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "roulette/roulette_game.hpp"
#include "support/replay_recording.hpp"
#include "virtual_terminal.hpp"

namespace {

using console::platform::seconds;

// One player, one spin with a number and both side bets, then no more.
testing_support::RecordedRun recordASpin(const std::string& path) {
  return testing_support::recordHeadless(
      path, "roulette",
      [](console::platform::HeadlessPlatform& p) {
        // The second wait counts from the first input, so the `n` answer arrives at 1 + 40 = 41 s;
        // the time bounds in both tests below rest on these two numbers.
        p.after(seconds(1)).type("1\r100\r17\r10\ro\r5\rS\r20\r").after(seconds(40)).type("n\r");
      },
      roulette::runRoulette);
}

int exportReplay(const std::string& replay, const std::string& option, const std::string& out) {
  // The shell runs this line; the single quotes keep a path with spaces as one argument.
  const std::string command = std::string(GAMES_DIR) + "/roulette --replay '" + replay + "' " + option + " '" + out + "'";
  const int status = std::system(command.c_str());
  // A process ended by a signal has no exit code and becomes -1, so callers need only compare with
  // 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The JSON strings of one line, in order (the few escapes a cast uses).
std::vector<std::string> jsonStrings(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    std::string s;
    // Both loops advance the same index: this one stops on the closing quote, and the outer
    // increment then steps past it, so that quote is not taken for the start of another string.
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        s += line[i];
        continue;
      }
      const char e = line[++i];
      if (e == 'u') {
        s += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
        i += 4;
      } else {
        // An escaped quote or backslash stands for itself.
        s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
    }
    out.push_back(s);
  }
  return out;
}

TEST(ReplayExport, CastPlaysIntoATerminalToTheReplaysLastScreen) {
  const std::string replay = testing_support::temporaryPath("spin.rpl");
  const testing_support::RecordedRun recorded = recordASpin(replay);
  ASSERT_EQ(recorded.exitStatus, 0);
  const std::string cast = testing_support::temporaryPath("spin.cast");
  ASSERT_EQ(exportReplay(replay, "--cast", cast), 0);
  std::ifstream in(cast);
  std::string header;
  // The header is taken off first, so the loop below reads only event lines.
  std::getline(in, header);
  EXPECT_NE(header.find("\"version\": 2"), std::string::npos) << header;
  EXPECT_NE(header.find("\"width\": 80, \"height\": 25"), std::string::npos) << header;
  terminal_testing::VirtualTerminal vt;
  double last = 0;
  int events = 0;
  for (std::string line; std::getline(in, line);) {
    ASSERT_EQ(line.front(), '[');
    // Parsing starts after the bracket and stops at the comma that ends the number.
    const double at = std::stod(line.substr(1));
    EXPECT_GE(at, last) << "times go forward";
    last = at;
    const std::vector<std::string> strings = jsonStrings(line);
    // This must hold before the two strings are indexed.
    ASSERT_EQ(strings.size(), 2u) << line;
    EXPECT_EQ(strings[0], "o");
    // The terminal keeps its state between events, so the final screen is the sum of them all, in
    // order.
    vt.feed(strings[1]);
    ++events;
  }
  EXPECT_GT(events, 15) << "the wheel turns in several frames";
  EXPECT_GE(last, 41.0) << "the answer after the spin came at 41 s";
  EXPECT_LT(last, 45.0);
  // Terminal rows count from 1, the recorded rows from 0.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(vt.rowText(r), recorded.lastScreen[r - 1]) << "row " << r;
}

TEST(ReplayExport, GifHasAFramePerChangeTimedByTheRecording) {
  const std::string replay = testing_support::temporaryPath("spin-gif.rpl");
  ASSERT_EQ(recordASpin(replay).exitStatus, 0);
  const std::string gifPath = testing_support::temporaryPath("spin.gif");
  ASSERT_EQ(exportReplay(replay, "--gif", gifPath), 0);
  int error = 0;
  GifFileType* gif = DGifOpenFileName(gifPath.c_str(), &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  // Reads every frame into memory; the image count and saved images used below are filled by this
  // call.
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 640);
  EXPECT_EQ(gif->SHeight, 400);
  EXPECT_GT(gif->ImageCount, 20) << "the wheel turns in many frames";
  double total = 0;
  std::set<int> colours;
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control;
    // Fails for a frame without a graphics control block, so each one must carry its own delay.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    // Delays are in hundredths of a second, so 2 is 20 ms.
    EXPECT_GE(control.DelayTime, 2) << "frame " << i << " is long enough to be shown";
    total += control.DelayTime / 100.0;
    const SavedImage& image = gif->SavedImages[i];
    // A frame may cover only part of the canvas, but must not reach outside it.
    EXPECT_LE(image.ImageDesc.Left + image.ImageDesc.Width, 640);
    EXPECT_LE(image.ImageDesc.Top + image.ImageDesc.Height, 400);
    // Every 97th pixel is enough of a sample: a full 640 x 400 frame gives 2640. The values are
    // palette indices, not RGB colours.
    for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; p += 97) colours.insert(image.RasterBits[p]);
  }
  EXPECT_GT(colours.size(), 1u);
  // The recording lasts about 41 s; the last frame is held 2 s more.
  EXPECT_GT(total, 41.0);
  EXPECT_LT(total, 46.0);
  DGifCloseFile(gif, &error);
}

}  // namespace
