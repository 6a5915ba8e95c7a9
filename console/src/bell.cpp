// The console bell and the end of sound; the tone queue takes these over.
#include "console_state.hpp"

namespace console {

void soundBell(ConsoleState& s) { s.platform->bell(); }

void silenceSound(ConsoleState&) {}

}  // namespace console
