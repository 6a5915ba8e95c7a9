// A headless platform that keeps the cursor of every frame shown, for tests of
// what the player sees of the cursor while an entry waits for keys.
#pragma once

#include <ostream>
#include <vector>

#include "platform/headless/headless_platform.hpp"

namespace cursor_frames {

class FrameRecorder : public console::platform::HeadlessPlatform {
 public:
  struct Shown {
    bool visible;
    int start, stop, row, column;
    bool operator==(const Shown&) const = default;
  };
  void present(const console::platform::DisplayFrame& frame) override {
    HeadlessPlatform::present(frame);
    Shown shown{frame.cursorVisible, frame.cursorStartLine, frame.cursorStopLine, frame.cursorRow, frame.cursorColumn};
    if (frames.empty() || !(frames.back() == shown)) frames.push_back(shown);
  }
  std::vector<Shown> frames;
};

inline std::ostream& operator<<(std::ostream& out, const FrameRecorder::Shown& s) {
  return out << "{" << s.visible << " " << s.start << "-" << s.stop << " at " << s.row << "," << s.column << "}";
}

}  // namespace cursor_frames
