/*
 * Writes a header line on construction, then one JSON line for each frame that gives terminal text
 * and for each bell. Both go through event(), which holds the clock they share.
 */
#include "replay/cast_platform.hpp"

#include "platform/terminal/cell_picture.hpp"
#include "platform/terminal/terminal_platform.hpp"

namespace console::platform::replay {

namespace {

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

CastPlatform::CastPlatform(std::FILE* out, Micros start, const std::string& title)
    : HeadlessPlatform(start), out_(out), start_(start), last_(start),
      renderer_(terminal::RenderStyle{terminal::ColourMode::truecolor, false}) {
  std::fprintf(out_, "{\"version\": 2, \"width\": 80, \"height\": 25, \"title\": %s, \"env\": {\"TERM\": \"xterm-256color\"}}\n",
               jsonString(title).c_str());
}

void CastPlatform::event(Micros at, const std::string& text) {
  // A clock that steps back would make times decrease, so such an event takes the time of the one
  // before.
  if (at < last_) at = last_;
  last_ = at;
  std::fprintf(out_, "[%.6f, \"o\", %s]\n", static_cast<double>(at - start_) / 1e6, jsonString(text).c_str());
}

void CastPlatform::present(const DisplayFrame& frame) {
  HeadlessPlatform::present(frame);
  const terminal::CellPicture picture = terminal::composePicture(frame, terminal::PixelStyle::braille);
  const std::string text = renderer_.render(picture, blinkPhaseOn(frame.now), terminal::TerminalSize{});
  // A frame that renders to nothing leaves no line.
  if (!text.empty()) event(frame.now, text);
}

// A bell brings no time of its own and takes the last event's.
void CastPlatform::bell() { event(last_, "\a"); }

}  // namespace console::platform::replay
