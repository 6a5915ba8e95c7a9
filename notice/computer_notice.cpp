// The notice of capquiz: the personal computers the distributor builds.
#include "notice_text.hpp"

namespace notice {

// Builds the rows in three steps: a fixed head for rows 1 to 6, a loop for the bulleted list, and
// a fixed tail from row 18. The order of the push_back calls is the order of drawing, so it has to
// follow the row numbers.
NoticeText computerNotice() {
  NoticeText text = {
      textLine(1, std::string(19, ' ') + "BLUEBIRD PERSONAL COMPUTERS, BUILT BY HAND", 14),
      emptyLine(2),
      recolouredLine(3, {{"When we set out, "},
                         {"few", 15},
                         {" shops would sell a PC we thought "},
                         {"dependable", 12},
                         {" for business"}}),
      recolouredLine(4, {{"and in "}, {"1983,", 9}, {" we began to build our own. And we still do."}}),
      emptyLine(5),
      textLine(6, "Each base system includes:", 11),
  };
  // Eleven items fill rows 7 to 17. Adding or removing one means renumbering every row from 18 on,
  // since those numbers are written out by hand.
  const char* const items[] = {
      "An 8088 processor at 8 MHz, with a socket for the 8087",
      "640K of memory on the main board",
      "Two 360K floppy disk drives",
      "A colour graphics adapter and a printer port",
      "A 12-inch green or amber monitor",
      "An 84-key keyboard with a long cord",
      "A serial port for a modem or a mouse",
      "A clock that keeps time with the power off",
      "A 150 watt power supply and eight slots",
      "DOS and BASIC on disk, with their manuals",
      "A year of parts and labour, in our shop",
  };
  int row = 7;
  for (const char* item : items) {
    // Bullets alternate by row: 15 on odd rows, 12 on even ones. Row 17 gets 15, so the 12 given
    // to row 18 below carries the pattern on.
    text.push_back(bulletLine(row, row % 2 == 1 ? 15 : 12, {{item}}));
    ++row;
  }
  // The bullet takes three columns and "Only " five more, so "10%" is placed at column 9.
  text.push_back(bulletLine(18, 12, {{"Only "}, {"10%", 15}, {" on top of what the parts cost."}}));
  text.push_back(emptyLine(19));
  text.push_back(textLine(20, "Today's prices by mail or phone:", 14));
  text.push_back(textLine(21, "Bluebird, Dept. CQ-2, 1207 Larkspur Rd, Cedar Hollow, OR 97999, 503-555-0147"));
  text.push_back(emptyLine(22));
  text.push_back(textLine(23, "(c) Bluebird Software Exchange. All rights reserved."));
  return text;
}

}  // namespace notice
