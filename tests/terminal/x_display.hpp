// A display of its own for a test that runs a real terminal: Xvfb on a free
// display number, and programs started on it that are stopped at the end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace terminal_testing {

bool onPath(const std::string& program);

class XDisplay {
 public:
  XDisplay();  // starts Xvfb; name() is empty if it did not start
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  const std::string& name() const { return name_; }  // ":N"

  // Starts a program on the display, with DISPLAY set and the extra
  // environment given ("NAME=value").
  pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
  // Waits for a program started here to end, up to the limit; true if it did.
  bool waitForEnd(pid_t pid, std::chrono::seconds limit);

 private:
  pid_t server_ = -1;
  std::string name_;
  std::vector<pid_t> started_;
};

}  // namespace terminal_testing
