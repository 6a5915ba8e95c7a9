// What a terminal answers when asked whether it shows images: primary device
// attributes (attribute 4 is sixel), the kitty graphics query, the size of a
// cell (CSI 16 t) or of the text area (CSI 14 t) in pixels, and the largest
// sixel image (CSI ? 2 ; 4 ; 0 S). The answers are
// taken out of the input, whenever they come, so that none becomes a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console::platform::terminal {

// Sent once, on first entering the graphics mode: kitty's query, the cell and
// text-area sizes, the largest sixel image (xterm's limit), and the device
// attributes last, since every terminal answers them and answers in order.
inline constexpr std::string_view graphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[?2;4;0S\x1b[c";

struct GraphicsAnswers {
  bool attributesSeen = false;  // the device attributes came: nothing more will
  bool sixel = false;
  bool kitty = false;
  int cellWidth = 0, cellHeight = 0;  // pixels, 0 when not told
  int areaWidth = 0, areaHeight = 0;
  int sixelMaxWidth = 0, sixelMaxHeight = 0;  // 0 when not told
};

// How long the start of an answer is held for the rest: a terminal sends each
// answer at once, and keys (Alt with _ or [) must not wait for long.
inline constexpr std::int64_t answerHoldMicros = 50'000;

class ReplyFilter {
 public:
  // The input with every answer taken out (and noted); an answer cut off at the
  // end is held for the next call. now: microseconds on any steady clock.
  std::string filter(std::string_view input, std::int64_t now = 0);
  // What was held as the start of an answer and has waited too long for the rest.
  std::string releaseStale(std::int64_t now);
  const GraphicsAnswers& answers() const { return answers_; }
  // While answers are awaited, an Esc that ends a read is held too: an answer
  // cut off right after its Esc would otherwise reach the keys.
  void awaitAnswers(bool on) { awaiting_ = on; }

 private:
  // Length of the answer at the start of text: > 0 complete, 0 none, -1 unfinished.
  int answerLength(std::string_view text);

  GraphicsAnswers answers_;
  std::string held_;
  std::int64_t heldSince_ = 0;
  bool awaiting_ = false;
};

}  // namespace console::platform::terminal
