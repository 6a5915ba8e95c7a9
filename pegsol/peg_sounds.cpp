/*
 * Sounds the refusal tone and builds the fanfare as 153 one-note strings, from "MBT255L48N20;" up
 * to note 70 in each run.
 */
#include "peg_sounds.hpp"

#include <string>

namespace pegsol {

void refusalBuzz(console::Console& con) { con.soundTone(37, 5); }

void playFanfare(console::Console& con) {
  for (int run = 0; run < 3; ++run) {
    for (int note = 20; note <= 70; ++note) {
      con.playMusic("MBT255L48N" + std::to_string(note) + ";");
    }
  }
}

}  // namespace pegsol
