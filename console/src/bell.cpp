// The console bell and the end of sound.
#include "console_state.hpp"

namespace console {

void soundBell(ConsoleState& s) {
  waitForSilence(s);
  s.platform->bell();
}

void silenceSound(ConsoleState& s) { s.sound.player.silence(); }

void Console::beep() {
  noteWork(*s_);
  soundBell(*s_);
}

}  // namespace console
