// The terminal backend's costs: bytes written for a whole screen, for one
// changed cell and for a typical game step, also beside what ncurses writes for
// the games' own screens; the time to present a frame; and the CPU a program
// takes while it waits for a key (the promise: next to none).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game_screens.hpp"
#include "real_time_platform.hpp"

#include "console/console.hpp"
#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/locale_charset.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "platform/ansi/terminal_colours.hpp"
#include "platform/local_clock.hpp"
#include "platform/terminal/graphics_screen.hpp"
#include "platform/terminal/terminal_platform.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;
using namespace console::platform::ansi;

// A text page of 25 rows of 80 cells, two bytes to a cell: the character code, then its attribute,
// so 2 * 80 * 25 = 4000 bytes.
struct Screen {
  std::array<std::uint8_t, 4000> cells{};
  void put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    // Rows and columns count from 1, so row 25, column 2 lands at 2 * (80 * 24 + 1) = 3842, its
    // attribute at 3843. There is no range check.
    cells[2 * (80 * (row - 1) + column - 1)] = code;
    cells[2 * (80 * (row - 1) + column - 1) + 1] = attribute;
  }
  // The frame borrows a pointer to this page's cells: the Screen must outlive it, and a later
  // put() shows through a frame already taken.
  DisplayFrame frame() const {
    DisplayFrame f;
    f.cells = cells.data();
    return f;
  }
};

// A maze chase screen: double-line walls, dots, pills, a score row.
Screen mazeScreen() {
  Screen s;
  // Blanks go in first, so that row 24 and the rest of row 25, which the maze does not reach, hold
  // spaces in colour 7 and not zero bytes.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) s.put(row, column, ' ', 7);
  }
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Besides the outer border, rows 4, 8, 12, 16 and 20 carry wall pieces where the column's
      // last digit is 0 to 5.
      const bool wall = row == 1 || row == 23 || column == 1 || column == 80 || (row % 4 == 0 && column % 10 < 6);
      if (wall) {
        s.put(row, column, row == 1 || row == 23 ? 205 : 186, 0x09);
      } else {
        // A pill falls where row and column add up to a multiple of 17, as at row 2, column 15;
        // other open cells get a dot.
        s.put(row, column, (row + column) % 17 == 0 ? 4 : 249, 0x0E);
      }
    }
  }
  const std::string score = "SCORE 0000   SCREEN 1   LIVES 3";
  // The text starts at column 2, which puts the first digit of the score at column 8, the cell
  // GameStep rewrites.
  for (std::size_t i = 0; i < score.size(); ++i) s.put(25, 2 + static_cast<int>(i), score[i], 0x0F);
  return s;
}

void WholeScreen(benchmark::State& state) {
  const Screen s = mazeScreen();
  ScreenRenderer renderer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Each pass must pay for a full repaint; otherwise the second would be a diff between two
    // equal pictures.
    renderer.invalidate();
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WholeScreen);

void OneCellChange(benchmark::State& state) {
  Screen s = mazeScreen();
  ScreenRenderer renderer;
  // Paints the starting picture outside the timed loop, so that the passes below measure
  // differences from it.
  renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
  std::size_t bytes = 0;
  bool face = false;
  for (auto _ : state) {
    face = !face;
    // Row 12, column 40 starts as a wall piece and then alternates between codes 2 and 249, so
    // every pass, the first included, has exactly one changed cell.
    s.put(12, 40, face ? 2 : 249, 0x0E);
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneCellChange);

// One step of a maze chase: the player and four ghosts each move one cell (two
// cells change each), and the score changes.
void GameStep(benchmark::State& state) {
  Screen s = mazeScreen();
  ScreenRenderer renderer;
  renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
  // These rows lie just above the inner wall rows 4, 8, 12, 16 and 20, so the figures cross open
  // cells.
  const int rows[5] = {3, 7, 11, 15, 19};
  int step = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int figure = 0; figure < 5; ++figure) {
      // The figures are spaced 13 columns apart and wrap after 60 steps: at step 0 figure 1 is at
      // 10 + 13 = 23. The column stays within 10 to 69, and the cell to its right within the side
      // walls.
      const int column = 10 + (step + figure * 13) % 60;
      s.put(rows[figure], column, ' ', 0x0E);
      // Figure 0 has its own code and colour; figures 1 to 4 share code 1 in colours 0x0D, 0x0E,
      // 0x0C and 0x0D.
      s.put(rows[figure], column + 1, figure == 0 ? 2 : 1, figure == 0 ? 0x0E : 0x0C + figure % 3);
    }
    s.put(25, 8, static_cast<std::uint8_t>('0' + step % 10), 0x0F);
    ++step;
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The counter holds the size of the last step's output, not an average over the steps.
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(GameStep);

// Owns both ends of a pseudo-terminal: the platform under test gets the slave, while the benchmark
// plays terminal and typist on the master. Pass it by reference, since the destructor closes both
// descriptors.
struct Pty {
  int master = -1, slave = -1;
  explicit Pty(int rows = 25) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &size);
    // Without O_NONBLOCK, drain() would hang in read() as soon as the master had nothing left to
    // give.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  // Throws away what the program has written. The kernel's buffer is limited, so output left
  // unread would in the end block the writer on the slave side.
  void drain() const {
    char buffer[8192];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

// present() on a real pseudo-terminal: compose, diff, write, for a frame with one change.
void PresentFrame(benchmark::State& state) {
  // Declared before the platform, so it is destroyed after it and the descriptors stay open for as
  // long as the platform exists.
  Pty pty;
  Screen s = mazeScreen();
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  // Taken once and used for every pass: it points at the cells of s, so the put() in the loop
  // changes what present() sees.
  DisplayFrame frame = s.frame();
  // The full first paint is made and emptied here, leaving the loop with one changed cell per
  // frame.
  platform.present(frame);
  pty.drain();
  bool face = false;
  for (auto _ : state) {
    face = !face;
    s.put(12, 40, face ? 2 : 249, 0x0E);
    frame.now = platform.now();
    platform.present(frame);
    // Emptying the master is the terminal's share of the work, so it is kept out of the measured
    // time.
    state.PauseTiming();
    pty.drain();
    state.ResumeTiming();
  }
  platform.finish(0);
}
BENCHMARK(PresentFrame);

using bench::cpuSeconds;

// Voluntary context switches of every thread of the process so far: each
// sleep that ends is one, so over a wait they count its wake-ups.
long contextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

// A program waiting for a key that a player types after three seconds (a fifth
// in a brief run), with nothing on the screen blinking (Arg 0) or with a
// blinking word (Arg 1).
void IdleWaitForKey(benchmark::State& state) {
  Pty pty;
  const bool blinking = state.range(0) == 1;
  double cpuShare = 0, wakeUps = 0;
  for (auto _ : state) {
    console::Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    // Counts the empty answers from pollKey(). The loop has no sleep of its own, so any pause
    // between polls has to come from inside that call.
    long polls = 0;
    // The player's sleep begins before the count does, and writing does not sleep.
    std::thread typist([&pty] {
      std::this_thread::sleep_for(bench::measuredStretch(std::chrono::seconds(3)));
      [[maybe_unused]] const ssize_t n = write(pty.master, "k", 1);
    });
    con.run([&](console::Console& c) {
      c.clearScreen();
      // 23 is colour 7 plus 16, the blinking form of the colour that is set again after the text.
      if (blinking) c.setColor(23, 0);
      c.printString("Press a key");
      c.setColor(7, 0);
      // The clock, the CPU time and the switch count are read after the text calls, so that
      // opening the console does not count towards the wait.
      const Micros start = steadyMicros();
      const double cpuStart = cpuSeconds();
      const long switchesStart = contextSwitches();
      while (c.pollKey().empty()) ++polls;
      const double seconds = static_cast<double>(steadyMicros() - start) / 1e6;
      wakeUps = static_cast<double>(contextSwitches() - switchesStart) / seconds;
      cpuShare = (cpuSeconds() - cpuStart) / seconds;
    });
    // The thread holds a reference to pty and must have ended before pty goes; a std::thread
    // destroyed unjoined would also terminate the program.
    typist.join();
    state.counters["polls"] = static_cast<double>(polls);
    pty.drain();
  }
  state.counters["cpu_percent"] = cpuShare * 100.0;
  state.counters["wakeups_per_s"] = wakeUps;
}
// One pass already lasts as long as the typist's sleep, so it is not repeated, and it is timed by
// the wall clock because a waiting program uses little CPU time.
BENCHMARK(IdleWaitForKey)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same loop in a terminal of 80 x 24, too small: the program is held at
// its first wait until a Ctrl-C typed after three seconds lets it on.
void IdleHeldTooSmall(benchmark::State& state) {
  // One row fewer than the 25 the screen needs, which is what brings about the hold.
  Pty pty(24);
  double cpuShare = 0;
  for (auto _ : state) {
    console::Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    std::thread typist([&pty] {
      std::this_thread::sleep_for(bench::measuredStretch(std::chrono::seconds(3)));
      [[maybe_unused]] const ssize_t n = write(pty.master, "\x03", 1);
    });
    con.run([&](console::Console& c) {
      c.clearScreen();
      c.printString("Press a key");
      // Read before the first pollKey(), so the time the program is held is part of the measured
      // stretch.
      const Micros start = steadyMicros();
      const double cpuStart = cpuSeconds();
      while (c.pollKey().empty()) {
      }
      cpuShare = (cpuSeconds() - cpuStart) / (static_cast<double>(steadyMicros() - start) / 1e6);
    });
    typist.join();
    pty.drain();
  }
  state.counters["cpu_percent"] = cpuShare * 100.0;
}
BENCHMARK(IdleHeldTooSmall)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Beside ncurses, on the games' own screens ---

// What the terminal is to show, cell by cell, in terminal colour numbers.
struct GridCell {
  // Equality covers the glyph and both colours, so comparison() counts a cell that changes colour
  // alone as changed.
  char32_t glyph;
  int foreground, background;
  bool operator==(const GridCell&) const = default;
};
using Grid = std::array<GridCell, 80 * 25>;

// Turns a PC colour number into the terminal's. The 16-colour table swaps the red and blue bits
// and keeps green and brightness: PC 1 becomes 4, and PC 14 becomes 11. The mask keeps the index
// inside the table.
int terminalColour(ColourMode mode, int pc) {
  static constexpr int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return mode == ColourMode::indexed256 ? indexed256For(pc) : ansi[pc & 15];
}

// blankForeground: the foreground ncurses is handed for blanks, which show none.
Grid gridOf(const CellPicture& picture, ColourMode mode, int blankForeground = 7) {
  Grid grid;
  // Centres a narrow picture: at 40 columns wide the offset is 20, so screen column 21 shows
  // picture column 1, and columns 1 to 20 and 61 to 80 are border.
  const int offset = (80 - picture.width) / 2;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      GridCell& g = grid[(row - 1) * 80 + column - 1];
      const int pc = column - offset;
      if (pc < 1 || pc > picture.width) {
        g = {U' ', terminalColour(mode, blankForeground), terminalColour(mode, picture.border)};
        continue;
      }
      const PictureCell& cell = picture.at(row, pc);
      g = {cell.glyph, terminalColour(mode, cell.glyph == U' ' ? blankForeground : cell.foreground),
           terminalColour(mode, cell.background)};
    }
  }
  return grid;
}

// One picture for the ncurses program, with whole telling a full repaint from a step that follows
// the picture before.
struct Shot {
  CellPicture picture;
  bool whole;
};

// Runs the ncurses program on a pseudo-terminal over the shots; its bytes for each.
std::vector<std::size_t> ncursesBytes(const std::vector<Shot>& shots, ColourMode mode) {
  // A writable array, because mkstemp() replaces the XXXXXX in place.
  char path[] = "/tmp/terminal-bench-frames-XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  {
    // The stream lives in its own block so that it is flushed and closed before the child opens
    // the file.
    std::ofstream out(path, std::ios::binary);
    // Kept across shots: the steps after a whole screen go on using the colours chosen for that
    // screen.
    int clearColour = 0, blankForeground = 7;
    for (const Shot& shot : shots) {
      if (shot.whole) {
        // Cleared in the background most blanks have; blanks carry the foreground
        // most text on it has, so ncurses changes colour no more than it must.
        std::map<int, int> blanks, texts;
        const Grid plain = gridOf(shot.picture, ColourMode::ansi16);
        const Grid colours = gridOf(shot.picture, mode);
        // Adding 0 for a cell with a glyph still creates its background's entry, so the map is not
        // empty when the maximum is taken. On a tie the lowest colour number wins.
        for (std::size_t i = 0; i < plain.size(); ++i) blanks[colours[i].background] += plain[i].glyph == U' ' ? 1 : 0;
        clearColour =
            std::max_element(blanks.begin(), blanks.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
        const int offset = (80 - shot.picture.width) / 2;
        for (int row = 1; row <= 25; ++row) {
          for (int column = 1; column <= shot.picture.width; ++column) {
            const PictureCell& cell = shot.picture.at(row, column);
            // The background is compared in terminal numbers, as clearColour is one already, but
            // texts is keyed by PC colour, since gridOf() does the translation of blankForeground
            // itself.
            if (cell.glyph != U' ' && colours[(row - 1) * 80 + column - 1 + offset].background == clearColour) {
              ++texts[cell.foreground];
            }
          }
        }
        blankForeground = texts.empty() ? 7 : std::max_element(texts.begin(), texts.end(), [](auto& x, auto& y) {
                                                return x.second < y.second;
                                              })->first;
      }
      const Grid grid = gridOf(shot.picture, mode, blankForeground);
      const int offset = (80 - shot.picture.width) / 2;
      // A header of six bytes goes before the cells: the whole flag, the clear and blank colours
      // in terminal numbers, then the cursor's visibility, row and column. The position counts
      // from 0 on the 80-column screen: column 1 of a 40-column picture is written as 20.
      const unsigned char head[6] = {static_cast<unsigned char>(shot.whole),
                                     static_cast<unsigned char>(clearColour),
                                     static_cast<unsigned char>(terminalColour(mode, blankForeground)),
                                     static_cast<unsigned char>(shot.picture.cursorVisible),
                                     static_cast<unsigned char>(shot.picture.cursorRow - 1),
                                     static_cast<unsigned char>(shot.picture.cursorColumn - 1 + offset)};
      out.write(reinterpret_cast<const char*>(head), 6);
      for (const GridCell& g : grid) {
        // The glyph goes lowest byte first, and three bytes hold any Unicode code point. With 2000
        // cells of six bytes and the header, a shot takes 12006 bytes.
        const unsigned char cell[6] = {
            static_cast<unsigned char>(g.glyph),       static_cast<unsigned char>(g.glyph >> 8),
            static_cast<unsigned char>(g.glyph >> 16), 0,
            static_cast<unsigned char>(g.foreground),  static_cast<unsigned char>(g.background)};
        out.write(reinterpret_cast<const char*>(cell), 6);
      }
    }
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  // In the child, forkpty() returns 0 with the new terminal as standard input, output and error;
  // the parent keeps the master.
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    // Fixed here so that the byte counts do not depend on the terminal type or locale the
    // benchmark was started from.
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(NCURSES_SCREENS, NCURSES_SCREENS, path, static_cast<char*>(nullptr));
    // Reached when execl() fails. _exit() leaves out the exit handlers and the stdio buffers
    // copied from the parent.
    _exit(127);
  }
  std::string all;
  char buffer[65536];
  // The output has to be read while the program runs: waiting for it first could deadlock once the
  // terminal's buffer was full.
  while (true) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has ended
    all.append(buffer, static_cast<std::size_t>(n));
  }
  waitpid(child, nullptr, 0);
  close(master);
  // The program reads the file by its path, so the name is removed after it has ended.
  unlink(path);
  // A count is the distance between two markers less the marker's own 9 bytes: markers at 100 and
  // 500 give 391. So n markers yield n - 1 counts.
  const std::string marker = "\x1b_frame\x1b\\";
  std::vector<std::size_t> bytes;
  std::size_t at = all.find(marker);  // after ncurses' own start
  while (at != std::string::npos) {
    const std::size_t next = all.find(marker, at + marker.size());
    // What follows the last marker belongs to no frame and is left out.
    if (next == std::string::npos) break;
    bytes.push_back(next - at - marker.size());
    at = next;
  }
  return bytes;
}

// ours and theirs run parallel to names, though theirs can be shorter. The play fields are sums
// over the maze play's steps, with playCells the number of cells that changed.
struct Comparison {
  std::vector<std::string> names;  // of the whole screens
  std::vector<std::size_t> ours, theirs;
  std::size_t playOurs = 0, playTheirs = 0, playCells = 0;
};

// Worked out once for each colour mode and kept, since many benchmarks ask for the same result.
// The returned reference stays good when another mode is added, because a std::map does not move
// its elements.
const Comparison& comparison(ColourMode mode) {
  static std::map<ColourMode, Comparison> done;
  if (auto found = done.find(mode); found != done.end()) return found->second;
  using bench_screens::firstScreen;
  std::vector<std::pair<std::string, bench_screens::KeptFrame>> screens;
  screens.emplace_back("roulette", firstScreen(roulette::runRoulette));
  screens.emplace_back("mazechase", firstScreen(mazechase::runMazeGame));
  screens.emplace_back("capquiz", firstScreen(capquiz::runCapquiz));
  screens.emplace_back("pegsol", firstScreen(pegsol::runPegsol));
  const bench_screens::MazePlay play = bench_screens::mazePlay(400);
  // The maze must come last: the play below starts from shots.back(). The order must also match
  // the screens list in main(), which hands out indexes into these results.
  screens.emplace_back("maze", *play.maze);

  Comparison c;
  std::vector<Shot> shots;
  for (const auto& [name, frame] : screens) {
    c.names.push_back(name);
    const CellPicture picture = composePicture(frame.frame, PixelStyle::braille);
    // A new renderer for each screen has nothing to diff against, so its first output is the whole
    // screen.
    ScreenRenderer renderer(RenderStyle{.colours = mode});
    c.ours.push_back(renderer.render(picture, true, {80, 25}).size());
    shots.push_back({picture, true});
  }
  // Play, from the maze screen on: every frame a diff of the one before.
  ScreenRenderer renderer(RenderStyle{.colours = mode});
  CellPicture before = shots.back().picture;
  // Brings the renderer to the maze screen; its bytes are dropped, as the loop above has already
  // counted them.
  renderer.render(before, true, {80, 25});
  for (const auto& step : play.steps) {
    const CellPicture picture = composePicture(step.frame, PixelStyle::braille);
    c.playOurs += renderer.render(picture, true, {80, 25}).size();
    // Compared as the terminal would show them in this mode, so a change that maps to the same
    // terminal colours is not counted.
    const Grid a = gridOf(before, mode), b = gridOf(picture, mode);
    for (std::size_t i = 0; i < a.size(); ++i) c.playCells += a[i] == b[i] ? 0 : 1;
    shots.push_back({picture, false});
    before = picture;
  }
  const std::vector<std::size_t> theirs = ncursesBytes(shots, mode);
  // The first counts belong to the whole screens and the rest to the play. The minimum keeps the
  // range valid when the program returned fewer counts than there are screens.
  c.theirs.assign(theirs.begin(), theirs.begin() + std::min(theirs.size(), c.names.size()));
  for (std::size_t i = c.names.size(); i < theirs.size(); ++i) c.playTheirs += theirs[i];
  return done.emplace(mode, std::move(c)).first->second;
}

void FirstFrameBesideNcurses(benchmark::State& state, ColourMode mode, std::size_t screen) {
  const Comparison& c = comparison(mode);
  // The work is done before the loop, so the time reported means nothing here; the results are the
  // counters.
  for (auto _ : state) benchmark::DoNotOptimize(c.ours.data());
  state.counters["bytes"] = static_cast<double>(c.ours[screen]);
  // at() throws if the ncurses program gave no count for this screen. A ratio below 1 means fewer
  // bytes than ncurses wrote.
  state.counters["ncurses_bytes"] = static_cast<double>(c.theirs.at(screen));
  state.counters["ratio"] = static_cast<double>(c.ours[screen]) / static_cast<double>(c.theirs.at(screen));
}

void MazePlayPerCellBesideNcurses(benchmark::State& state, ColourMode mode) {
  const Comparison& c = comparison(mode);
  for (auto _ : state) benchmark::DoNotOptimize(c.ours.data());
  state.counters["cells"] = static_cast<double>(c.playCells);
  // Dividing by the changed cells gives a cost that does not depend on how much moved during the
  // play.
  state.counters["bytes_per_cell"] = static_cast<double>(c.playOurs) / static_cast<double>(c.playCells);
  state.counters["ncurses_per_cell"] = static_cast<double>(c.playTheirs) / static_cast<double>(c.playCells);
  state.counters["ratio"] = static_cast<double>(c.playOurs) / static_cast<double>(c.playTheirs);
}

// --- The graphics screen: braille, sixel, kitty ---

enum class GraphicsWay { braille, sixel, kitty };

const bench_screens::RouletteSpin& spin() {
  // Recorded on first use and kept to the end of the program, so the frame pointers gathered in
  // RouletteGraphics() remain valid.
  static const bench_screens::RouletteSpin kept = bench_screens::rouletteSpin();
  return kept;
}

// Shows the frames one after the other; the bytes of each.
std::vector<std::size_t> graphicsBytes(GraphicsWay way, const std::vector<const DisplayFrame*>& frames, CellSize cell) {
  std::vector<std::size_t> bytes;
  // One renderer and one graphics screen serve the whole sequence, so each frame builds on the one
  // before. Both are new in each call, which gives every pass the same start.
  ScreenRenderer renderer;
  // For braille this object is built as sixel but stays idle; the cell size therefore affects
  // sixel and kitty alone.
  GraphicsScreen screen(GraphicsSupport{way == GraphicsWay::kitty ? ImageProtocol::kitty : ImageProtocol::sixel, cell});
  for (const DisplayFrame* frame : frames) {
    if (way == GraphicsWay::braille) {
      bytes.push_back(renderer.render(composePicture(*frame, PixelStyle::braille), true, {80, 25}).size());
    } else {
      screen.setFrame(*frame);
      bytes.push_back(screen.render(true).size());
    }
  }
  return bytes;
}

// The first roulette table drawn whole, then one spin of the wheel, frame by frame.
void RouletteGraphics(benchmark::State& state, GraphicsWay way, CellSize cell) {
  const auto& s = spin();
  // Index 0 is the whole table; the frames of the spin follow from index 1.
  std::vector<const DisplayFrame*> frames{&s.table->frame};
  for (const auto& f : s.spin) frames.push_back(&f.frame);
  std::vector<std::size_t> bytes;
  for (auto _ : state) {
    bytes = graphicsBytes(way, frames, cell);
    benchmark::DoNotOptimize(bytes.data());
  }
  // The turn: from the first frame that changed anything to a tick after the last.
  std::size_t spinBytes = 0, largest = 0, first = 0, last = 0;
  // Sizes of 9000, 0, 120, 0 and 80 give first = 2, last = 4, spinBytes = 200 and largest = 120.
  // As the search starts at 1, a first of 0 can stand for none found yet.
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if (bytes[i] == 0) continue;
    if (first == 0) first = i;
    last = i;
    spinBytes += bytes[i], largest = std::max(largest, bytes[i]);
  }
  // The times are in microseconds. The added tick gives the last frame its own duration and keeps
  // the divisor above zero when a single frame changed.
  const double seconds = static_cast<double>(frames[last]->now - frames[first]->now + 54'925) / 1e6;
  state.counters["table_bytes"] = static_cast<double>(bytes[0]);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["largest_frame"] = static_cast<double>(largest);
  state.counters["spin_KB_per_s"] = static_cast<double>(spinBytes) / 1000.0 / seconds;
  // The span from first to last, with unchanged frames between them included: 2 to 4 counts as 3.
  state.counters["changed_frames"] = static_cast<double>(last - first + 1);
}

// --- Terminal kinds: erasing in colour, GNU screen (no erase in colour), ISO-8859-1 ---

struct KindBytes {
  std::vector<std::size_t> firstFrames;  // the screens of comparison(), in its order
  std::size_t play = 0;                  // the maze play's frames
};

// The numbers match the kinds list in main(): 0 leaves the default style, 1 turns off erasing in
// colour, 2 sets the ISO-8859-1 charset.
RenderStyle styleOfKind(int kind) {
  RenderStyle style;
  if (kind == 1) style.eraseInColour = false;
  if (kind == 2) style.charset = std::make_shared<const LocaleCharset>("ISO-8859-1");
  return style;
}

// Kept per kind in the same way as comparison(), and the screens are in the same order, so one
// index serves both.
const KindBytes& kindBytes(int kind) {
  static std::map<int, KindBytes> done;
  if (auto found = done.find(kind); found != done.end()) return found->second;
  using bench_screens::firstScreen;
  std::vector<bench_screens::KeptFrame> screens = {firstScreen(roulette::runRoulette),
                                                   firstScreen(mazechase::runMazeGame),
                                                   firstScreen(capquiz::runCapquiz), firstScreen(pegsol::runPegsol)};
  const bench_screens::MazePlay play = bench_screens::mazePlay(400);
  screens.push_back(*play.maze);
  KindBytes k;
  for (const auto& frame : screens) {
    ScreenRenderer renderer(styleOfKind(kind));
    k.firstFrames.push_back(renderer.render(composePicture(frame.frame, PixelStyle::braille), true, {80, 25}).size());
  }
  ScreenRenderer renderer(styleOfKind(kind));
  // The play's starting picture, already counted among the first frames, so its size is ignored
  // here.
  renderer.render(composePicture(play.maze->frame, PixelStyle::braille), true, {80, 25});
  for (const auto& step : play.steps) {
    k.play += renderer.render(composePicture(step.frame, PixelStyle::braille), true, {80, 25}).size();
  }
  return done.emplace(kind, std::move(k)).first->second;
}

void FirstFrameByTerminal(benchmark::State& state, int kind, std::size_t screen) {
  const KindBytes& k = kindBytes(kind);
  for (auto _ : state) benchmark::DoNotOptimize(k.firstFrames.data());
  state.counters["bytes"] = static_cast<double>(k.firstFrames[screen]);
  // Kind 0 is the base, so its own ratio is 1. This call may add kind 0 to the map while k is in
  // use, which leaves k valid because map elements stay in place.
  state.counters["ratio_to_erasing"] =
      static_cast<double>(k.firstFrames[screen]) / static_cast<double>(kindBytes(0).firstFrames[screen]);
}

void MazePlayByTerminal(benchmark::State& state, int kind) {
  const KindBytes& k = kindBytes(kind);
  for (auto _ : state) benchmark::DoNotOptimize(k.firstFrames.data());
  state.counters["bytes"] = static_cast<double>(k.play);
  state.counters["ratio_to_erasing"] = static_cast<double>(k.play) / static_cast<double>(kindBytes(0).play);
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, GraphicsWay> ways[] = {
      {"braille", GraphicsWay::braille}, {"sixel", GraphicsWay::sixel}, {"kitty", GraphicsWay::kitty}};
  for (const auto& [wayName, way] : ways) {
    for (const CellSize cell : {CellSize{8, 16}, CellSize{10, 20}}) {
      const std::string name = std::string("RouletteGraphics/") + wayName + "/cell" + std::to_string(cell.width) + "x" +
                               std::to_string(cell.height);
      benchmark::RegisterBenchmark(name.c_str(), RouletteGraphics, way, cell)->Unit(benchmark::kMillisecond);
      // The cell size has no effect on the braille bytes, so one registration is enough; its name
      // still carries the first size.
      if (way == GraphicsWay::braille) break;
    }
  }
  const std::pair<const char*, ColourMode> modes[] = {{"ansi16", ColourMode::ansi16},
                                                      {"indexed256", ColourMode::indexed256}};
  // The index into this list is passed on as the screen number, so the order must follow
  // comparison() and kindBytes().
  const char* screens[] = {"roulette", "mazechase", "capquiz", "pegsol", "maze"};
  for (const auto& [modeName, mode] : modes) {
    for (std::size_t i = 0; i < std::size(screens); ++i) {
      benchmark::RegisterBenchmark((std::string("FirstFrameBesideNcurses/") + modeName + "/" + screens[i]).c_str(),
                                   FirstFrameBesideNcurses, mode, i)
          ->Iterations(1);
    }
    benchmark::RegisterBenchmark((std::string("MazePlayPerCellBesideNcurses/") + modeName).c_str(),
                                 MazePlayPerCellBesideNcurses, mode)
        ->Iterations(1);
  }
  const char* kinds[] = {"erasing", "gnu_screen", "latin1"};
  // The kind is both the index of the name and the number that styleOfKind() interprets.
  for (int kind = 0; kind < 3; ++kind) {
    for (std::size_t i = 0; i < std::size(screens); ++i) {
      benchmark::RegisterBenchmark((std::string("FirstFrameByTerminal/") + kinds[kind] + "/" + screens[i]).c_str(),
                                   FirstFrameByTerminal, kind, i)
          ->Iterations(1);
    }
    benchmark::RegisterBenchmark((std::string("MazePlayByTerminal/") + kinds[kind]).c_str(), MazePlayByTerminal, kind)
        ->Iterations(1);
  }
  // The registrations above must come before the run, which picks from what is registered by then.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
