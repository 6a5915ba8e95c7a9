// Draws screens with ncurses, as a program built on it would, so that the
// terminal backend's bytes can be set beside what ncurses writes for the same
// screens. Reads the frames from the file named on the command line; after
// each refresh it writes a marker of its own to the terminal.
//
// Frame: one byte "whole" (cleared and drawn afresh), the blank's background
// and foreground colours, cursor visible, row, column; then 25 x 80 cells of a 32-bit code
// point (little end first) and two terminal colour numbers.
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr char marker[] = "\x1b_frame\x1b\\";

int pairFor(int foreground, int background) {
  static std::map<int, int> pairs;
  const int key = foreground * 256 + background;
  auto found = pairs.find(key);
  if (found != pairs.end()) return found->second;
  const int pair = static_cast<int>(pairs.size()) + 1;
  init_pair(static_cast<short>(pair), static_cast<short>(foreground), static_cast<short>(background));
  pairs.emplace(key, pair);
  return pair;
}

void mark() {
  std::fflush(stdout);
  if (::write(1, marker, sizeof marker - 1) < 0) std::perror("write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::setlocale(LC_ALL, "");
  initscr();
  start_color();
  noecho();
  raw();
  curs_set(0);
  refresh();
  mark();
  constexpr std::size_t cellBytes = 6, frameBytes = 6 + 25 * 80 * cellBytes;
  for (std::size_t at = 0; at + frameBytes <= data.size(); at += frameBytes) {
    const unsigned char* frame = &data[at];
    if (frame[0]) {
      wbkgdset(stdscr, ' ' | COLOR_PAIR(pairFor(frame[2], frame[1])));
      clear();
    }
    const unsigned char* cell = frame + 6;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column, cell += cellBytes) {
        wchar_t text[2] = {static_cast<wchar_t>(cell[0] | cell[1] << 8 | cell[2] << 16 | cell[3] << 24), 0};
        cchar_t shown;
        setcchar(&shown, text, A_NORMAL, static_cast<short>(pairFor(cell[4], cell[5])), nullptr);
        mvadd_wch(row, column, &shown);
      }
    }
    move(frame[4], frame[5]);
    curs_set(frame[3] ? 1 : 0);
    refresh();
    mark();
  }
  endwin();
  return 0;
}
