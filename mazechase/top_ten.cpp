// The table screen and the sorting of a new result into it.
#include "top_ten.hpp"

#include <string>
#include <utility>

namespace mazechase {

namespace {

using console::PrintEnd;

// Works on a copy, so the entry keeps its stored bytes; one blank for each replaced code keeps the
// name 20 characters long.
std::string shownName(const ScoreEntry& entry) {
  std::string text(entry.name.begin(), entry.name.end());
  // A damaged score file could hold codes that printing acts on in a name;
  // they must not move the cursor or clear the table.
  for (char& c : text) {
    if (console::isPrintingControl(static_cast<std::uint8_t>(c))) c = ' ';
  }
  return text;
}

}  // namespace

ScoreEntry makeEntry(std::string_view typedName, float score, int screens, int ghosts) {
  ScoreEntry entry;
  entry.name.fill(' ');
  // Stops at whichever ends first, so a name of 3 characters keeps 17 of the blanks filled in
  // above.
  for (std::size_t i = 0; i < nameLength && i < typedName.size(); ++i) entry.name[i] = typedName[i];
  entry.score = score;
  // The casts check no range: only counts from -32768 to 32767 keep their value.
  entry.screens = static_cast<std::int16_t>(screens);
  entry.ghosts = static_cast<std::int16_t>(ghosts);
  return entry;
}

void enterScore(TopTen& table, const ScoreEntry& entry) {
  // Overwrites whatever the last sort pushed out of the ten.
  table.slots[10] = entry;
  for (std::size_t i = 0; i < 10; ++i) {
    for (std::size_t j = i + 1; j < 11; ++j) {
      // With 90, 70, 50 and a new 70, the new one passes the equal 70, takes the slot of 50, and
      // 50 moves on down from slot 11.
      if (table.slots[i].score < table.slots[j].score) std::swap(table.slots[i], table.slots[j]);
    }
  }
}

void showTopTen(console::Console& con, const TopTen& table) {
  con.setColor(0, 7);
  con.locate(1, 13);
  con.printString(console::cp437FromUtf8("╔═══════ Name ═════════╦═ Score ═╦═ Screens ═╦═ Ghosts ═╗"),
                  PrintEnd::newline);
  const std::string middle = console::cp437FromUtf8("║                      ║         ║           ║          ║");
  for (int r = 2; r <= 20; ++r) {
    con.locate(r, 13);
    con.printString(middle, PrintEnd::newline);
  }
  con.locate(21, 13);
  con.printString(console::cp437FromUtf8("╚══════════════════════╩═════════╩═══════════╩══════════╝"),
                  PrintEnd::newline);
  con.setColor(7, 0);

  for (int i = 1; i <= 10; ++i) {
    const ScoreEntry& entry = table.entry(i);
    // Entry 1 lands on row 2 and entry 10 on row 20, inside the frame; the name fills columns 15
    // to 34, before the bar at 36.
    con.locate(2 * i, 15);
    con.printString(shownName(entry), PrintEnd::stay);
    con.locate(2 * i, 37);
    con.printNumber(entry.score, PrintEnd::stay);
    con.locate(2 * i, 51);
    con.printNumber(static_cast<int>(entry.screens), PrintEnd::stay);
    con.locate(2 * i, 62);
    con.printNumber(static_cast<int>(entry.ghosts), PrintEnd::stay);
  }
}

}  // namespace mazechase
