// A replay exported: --cast gives an asciicast v2 file whose output, played
// into a terminal, ends on the replay's last screen at the recording's times;
// --gif gives an animated GIF of the picture, a frame per change, timed so.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mazechase_recording.hpp"
#include "programs/gif_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/replay_recording.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using console::platform::seconds;

// One player, one spin with a number and both side bets, then no more; the
// clock starts at the local time given (a time of day only, unless told).
testing_support::RecordedRun recordASpin(const std::string& path, console::platform::Micros start = seconds(9 * 3600)) {
  return testing_support::recordHeadless(
      path, "roulette",
      [](console::platform::HeadlessPlatform& p) {
        p.after(seconds(1)).type("1\r100\r17\r10\ro\r5\rS\r20\r").after(seconds(40)).type("n\r");
      },
      roulette::runRoulette, GAMES_VERSION_FOR_TESTS, start);
}

// The export run in the time zone given (a POSIX TZ value; the machine's own when empty).
int exportReplay(const std::string& replay, const std::string& option, const std::string& out,
                 const std::string& zone = "", const std::string& game = "roulette") {
  const std::string command = (zone.empty() ? "" : "TZ='" + zone + "' ") + std::string(GAMES_DIR) + "/" + game +
                              " --replay '" + replay + "' " + option + " '" + out + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The JSON strings of one line, in order (the few escapes a cast uses).
std::vector<std::string> jsonStrings(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    std::string s;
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
        s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
    }
    out.push_back(s);
  }
  return out;
}

// A cast's header, its last event's time, and how many events it has, played into vt.
struct PlayedCast {
  std::string header;
  double last = 0;
  int events = 0;
};
PlayedCast playCast(const std::string& cast, terminal_testing::VirtualTerminal& vt) {
  PlayedCast played;
  std::ifstream in(cast);
  std::getline(in, played.header);
  EXPECT_NE(played.header.find("\"version\": 2"), std::string::npos) << played.header;
  EXPECT_NE(played.header.find("\"width\": 80, \"height\": 25"), std::string::npos) << played.header;
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.front(), '[');
    const double at = std::stod(line.substr(1));
    EXPECT_GE(at, played.last) << "times go forward";
    played.last = at;
    const std::vector<std::string> strings = jsonStrings(line);
    EXPECT_EQ(strings.size(), 2u) << line;
    if (strings.size() != 2) break;
    EXPECT_EQ(strings[0], "o");
    vt.feed(strings[1]);
    ++played.events;
  }
  const std::size_t duration = played.header.find("\"duration\": ");
  EXPECT_NE(duration, std::string::npos) << played.header;
  if (duration != std::string::npos) {
    EXPECT_DOUBLE_EQ(std::stod(played.header.substr(duration + 12)), played.last)
        << "the duration is the last event's time";
  }
  return played;
}

// The viewer's terminal as it was before: the cursor shown in its own shape,
// and what is written next wraps at the edge, in the terminal's own colours.
void expectHandedBack(terminal_testing::VirtualTerminal& vt) {
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  vt.feed("\x1b[1;80Hab");
  EXPECT_EQ(vt.cell(1, 80).glyph, U'a');
  EXPECT_EQ(vt.cell(2, 1).glyph, U'b') << "autowrap is on again";
  EXPECT_EQ(vt.cell(2, 1).foreground, -1);
  EXPECT_EQ(vt.cell(2, 1).red, -1);
  EXPECT_EQ(vt.cell(2, 1).background, -1);
  EXPECT_EQ(vt.cell(2, 1).backRed, -1);
}

TEST(ReplayExport, CastPlaysIntoATerminalToTheReplaysLastScreen) {
  const std::string replay = testing_support::temporaryPath("spin.rpl");
  const testing_support::RecordedRun recorded = recordASpin(replay);
  ASSERT_EQ(recorded.exitStatus, 0);
  const std::string cast = testing_support::temporaryPath("spin.cast");
  ASSERT_EQ(exportReplay(replay, "--cast", cast), 0);
  terminal_testing::VirtualTerminal vt;
  const PlayedCast played = playCast(cast, vt);
  EXPECT_GT(played.events, 15) << "the wheel turns in several frames";
  EXPECT_GE(played.last, 41.0) << "the answer after the spin came at 41 s";
  EXPECT_LT(played.last, 45.0);
  EXPECT_EQ(played.header.find("\"timestamp\""), std::string::npos) << "a clock of a time of day only has no date";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(vt.rowText(r), recorded.lastScreen[r - 1]) << "row " << r;
  expectHandedBack(vt);
}

// The start of a recording whose clock holds the date is a Unix time, the
// local time read in the exporting machine's zone.
TEST(ReplayExport, CastStartsAtTheRecordingsTime) {
  const std::string replay = testing_support::temporaryPath("dated.rpl");
  const std::time_t localAsIfUtc = 1'798'137'000;  // 2026-12-24 18:30:00
  ASSERT_EQ(recordASpin(replay, seconds(static_cast<double>(localAsIfUtc))).exitStatus, 0);
  const std::string cast = testing_support::temporaryPath("dated.cast");
  ASSERT_EQ(exportReplay(replay, "--cast", cast, "NPT-5:45"), 0);  // 5 h 45 min east of Greenwich
  std::ifstream in(cast);
  std::string header;
  std::getline(in, header);
  const std::size_t at = header.find("\"timestamp\": ");
  ASSERT_NE(at, std::string::npos) << header;
  EXPECT_EQ(std::stoll(header.substr(at + 13)), localAsIfUtc - (5 * 3600 + 45 * 60)) << header;
}

// The sum of a GIF's frame delays, in hundredths of a second.
int totalDelay(GifFileType* gif) {
  int total = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) total += control.DelayTime;
  }
  return total;
}

TEST(ReplayExport, GifHasAFramePerChangeTimedByTheRecording) {
  const std::string replay = testing_support::temporaryPath("spin-gif.rpl");
  const testing_support::RecordedRun recorded = recordASpin(replay);
  ASSERT_EQ(recorded.exitStatus, 0);
  const std::string gifPath = testing_support::temporaryPath("spin.gif");
  ASSERT_EQ(exportReplay(replay, "--gif", gifPath), 0);
  int error = 0;
  GifFileType* gif = DGifOpenFileName(gifPath.c_str(), &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 640);
  EXPECT_EQ(gif->SHeight, 400);
  EXPECT_GT(gif->ImageCount, 20) << "the wheel turns in many frames";
  std::set<int> colours;
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    EXPECT_GE(control.DelayTime, 2) << "frame " << i << " is long enough to be shown";
    const SavedImage& image = gif->SavedImages[i];
    EXPECT_LE(image.ImageDesc.Left + image.ImageDesc.Width, 640);
    EXPECT_LE(image.ImageDesc.Top + image.ImageDesc.Height, 400);
    for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; p += 97) colours.insert(image.RasterBits[p]);
  }
  EXPECT_GT(colours.size(), 1u);
  // The frames last as long as the recording, to the hundredth, however many
  // there are; the last picture is held 2 s more.
  const double recorded_s = static_cast<double>(recorded.lastClock - recorded.firstClock) / 1e6;
  EXPECT_GE(recorded_s, 41.0);
  EXPECT_NEAR(totalDelay(gif) / 100.0, recorded_s + 2.0, 0.01);
  DGifCloseFile(gif, &error);
}

// A picture held longer than one GIF delay can say (655.35 s) goes on in
// frames of its own, so that the time still adds up.
TEST(ReplayExport, GifKeepsTimeThroughALongStill) {
  const std::string gifPath = testing_support::temporaryPath("still.gif");
  std::vector<std::uint8_t> cells(2 * 80 * 25, 0);
  for (std::size_t i = 1; i < cells.size(); i += 2) cells[i] = 7;
  {
    console::programs::GifPlatform gif(gifPath, seconds(100));
    console::platform::DisplayFrame frame;
    frame.cells = cells.data();
    frame.now = seconds(100);
    gif.present(frame);
    cells[0] = 'A';
    frame.now = seconds(100 + 1500.004);
    gif.present(frame);
    gif.finish(0);
  }
  int error = 0;
  GifFileType* gif = DGifOpenFileName(gifPath.c_str(), &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 4) << "the first picture in three frames, then the last";
  EXPECT_EQ(totalDelay(gif), 150'000 + 200);
  DGifCloseFile(gif, &error);
}

// A replay that ends before its program does (a top-ten replay, kept where
// the entry was stored) has its exports end as whole as one that runs to the end.
TEST(ReplayExport, AReplayKeptBeforeTheEndIsExportedWhole) {
  const std::filesystem::path folder = testing_support::temporaryPath("kept");
  std::filesystem::create_directory(folder);
  const std::string kept = terminal_testing::recordMazechase(folder).topTen.string();
  ASSERT_FALSE(kept.empty());
  const std::string cast = (folder / "kept.cast").string();
  ASSERT_EQ(exportReplay(kept, "--cast", cast, "", "mazechase"), 0);
  terminal_testing::VirtualTerminal vt;
  const PlayedCast played = playCast(cast, vt);
  expectHandedBack(vt);
  const std::string gifPath = (folder / "kept.gif").string();
  ASSERT_EQ(exportReplay(kept, "--gif", gifPath, "", "mazechase"), 0);
  int error = 0;
  GifFileType* gif = DGifOpenFileName(gifPath.c_str(), &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_NEAR(totalDelay(gif) / 100.0, played.last + 2.0, 0.01) << "the last picture is there, and held";
  DGifCloseFile(gif, &error);
}

}  // namespace
