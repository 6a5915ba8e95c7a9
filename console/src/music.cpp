// Music texts: a small command language read left to right, changing the
// music settings and queueing one or two tones per note.
//   M B / M F   background / foreground
//   T n         tempo, quarter notes a minute, 32 to 255
//   L n         note value, 1 (whole) to 64
//   N n         note 0 (a rest) to 84, at the current length
// Letters in either case; a number is up to five digits and may carry a ";".
// Blanks and tabs are skipped before each letter and each number.
#include "music.hpp"

#include <array>
#include <cctype>
#include <optional>

#include "console_state.hpp"

namespace console {

namespace {
// The highest octave, C (4186 Hz) to B, equal-tempered from A = 7040 Hz and
// rounded to whole hertz; the lower octaves are derived from it.
constexpr std::array<std::uint16_t, 12> topOctave = {4186, 4435, 4699, 4978, 5274, 5588,
                                                     5920, 6272, 6645, 7040, 7459, 7902};

class MusicReader {
 public:
  MusicReader(Console& con, std::string_view text) : con_(con), s_(consoleState(con)), text_(text) {}

  void play() {
    while (skipBlanks()) {
      switch (std::toupper(static_cast<unsigned char>(text_[pos_++]))) {
        case 'M': mode(); break;
        case 'T': s_.sound.music.tempo = number(32, 255); break;
        case 'L': s_.sound.music.length = number(1, 64); break;
        case 'N': note(number(0, 84)); break;
        default: fail();
      }
    }
    if (s_.sound.music.mode == MusicMode::foreground) waitForSilence(s_);
  }

 private:
  bool skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ < text_.size();
  }

  void mode() {
    if (!skipBlanks()) fail();
    switch (std::toupper(static_cast<unsigned char>(text_[pos_++]))) {
      case 'B': s_.sound.music.mode = MusicMode::background; break;
      case 'F': s_.sound.music.mode = MusicMode::foreground; break;
      default: fail();
    }
  }

  int number(int low, int high) {
    skipBlanks();
    int value = 0;
    int digits = 0;
    while (digits < 5 && pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0 || value < low || value > high) fail();
    if (pos_ < text_.size() && text_[pos_] == ';') ++pos_;
    return value;
  }

  void note(int n) {
    const int d = noteUnits(s_.sound.music.tempo, s_.sound.music.length);
    if (n == 0) {
      queueTone(s_, {0, static_cast<std::uint16_t>(d)});
      return;
    }
    const int sounding = 7 * d / 8;
    queueTone(s_, {noteFrequency(n), static_cast<std::uint16_t>(sounding < 1 ? 1 : sounding)});
    if (d / 8 > 0) queueTone(s_, {0, static_cast<std::uint16_t>(d / 8)});
  }

  [[noreturn]] void fail() { con_.fatalError(5, "play"); }

  Console& con_;
  ConsoleState& s_;
  std::string_view text_;
  std::size_t pos_ = 0;
};
}  // namespace

int noteUnits(int tempo, int length) { return 96000 / (tempo * length); }

std::uint16_t noteFrequency(int note) {
  const int octave = (note - 1) / 12;
  const int shift = 6 - octave;
  const int top = topOctave[static_cast<std::size_t>((note - 1) % 12)];
  if (shift == 0) return static_cast<std::uint16_t>(top);
  // Shifted down an octave per bit, rounding on the last bit shifted out.
  return static_cast<std::uint16_t>(((top >> (shift - 1)) + 1) >> 1);
}

void Console::playMusic(std::string_view music) {
  noteWork(*s_);
  MusicReader(*this, music).play();
}

MusicState Console::musicState() const { return s_->sound.music; }

}  // namespace console
