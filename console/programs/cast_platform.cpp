/*
 * Turns each presented frame into terminal text and gathers it as JSON event lines in memory,
 * written out in one go at the end. Frames and bells pass through event(), which keeps the times
 * in order through last_. Either finish() or the destructor triggers the writing, whichever comes
 * first, so the output file must stay open until then.
 */
#include "programs/cast_platform.hpp"

#include <time.h>

#include <optional>

namespace console::programs {

using namespace platform;

namespace {

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xe2 would be negative and pass for a control
    // character; unsigned, it is copied unchanged.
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

std::string seconds(Micros span) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(span) / 1e6);
  return text;
}

// The Unix time of a reading of the local clock, in this machine's time zone;
// none for a clock that holds only a time of day (a headless run's).
std::optional<long long> unixTime(Micros local) {
  if (local < microsPerDay) return std::nullopt;
  // Splitting the reading as if it were UTC keeps its clock fields, which mktime then takes as
  // local: 12:00 in a zone two hours ahead of UTC becomes 10:00 UTC.
  const time_t asIfUtc = static_cast<time_t>(local / 1'000'000);
  tm fields{};
  if (gmtime_r(&asIfUtc, &fields) == nullptr) return std::nullopt;
  // Negative lets mktime work out whether summer time applied on that date.
  fields.tm_isdst = -1;
  const time_t utc = mktime(&fields);
  if (utc == static_cast<time_t>(-1)) return std::nullopt;
  return static_cast<long long>(utc);
}

}  // namespace

CastPlatform::CastPlatform(std::FILE* out, Micros start, const std::string& title)
    : HeadlessPlatform(start),
      out_(out),
      start_(start),
      last_(start),
      title_(title),
      renderer_(ansi::RenderStyle{ansi::ColourMode::truecolor, false}) {}

CastPlatform::~CastPlatform() { end(); }

void CastPlatform::event(Micros at, const std::string& text) {
  // Times never run backwards: a frame at 1.5 s after an event at 2 s is written as 2.000000.
  if (at < last_) at = last_;
  last_ = at;
  events_ += "[" + seconds(at - start_) + ", \"o\", " + jsonString(text) + "]\n";
}

void CastPlatform::present(const DisplayFrame& frame) {
  HeadlessPlatform::present(frame);
  shown_ = ansi::composePicture(frame, ansi::PixelStyle::braille);
  const std::string text = renderer_.render(shown_, blinkPhaseOn(frame.now), ansi::TerminalSize{});
  if (!text.empty()) event(frame.now, text);
}

// A bell brings no time of its own, so it shares that of the latest event.
void CastPlatform::bell() { event(last_, "\a"); }

void CastPlatform::finish(int exitCode) {
  HeadlessPlatform::finish(exitCode);
  end();
}

void CastPlatform::end() {
  if (written_) return;
  written_ = true;
  // The shell would go on at the console's cursor, at the left edge for one at a line's start.
  const int column = shown_.cursorColumn > 1 ? renderer_.terminalColumn(shown_.cursorColumn) : 1;
  // Added before the header is built, at last_, so the hand-back does not lengthen the duration.
  event(last_, "\x1b[0m" + ansi::ScreenRenderer::cursorPosition(shown_.cursorRow, column) + renderer_.modesBack());
  std::string header = "{\"version\": 2, \"width\": 80, \"height\": 25, ";
  if (const std::optional<long long> at = unixTime(start_)) header += "\"timestamp\": " + std::to_string(*at) + ", ";
  header += "\"duration\": " + seconds(last_ - start_) + ", \"title\": " + jsonString(title_) +
            ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
  std::fputs(header.c_str(), out_);
  std::fputs(events_.c_str(), out_);
}

}  // namespace console::programs
