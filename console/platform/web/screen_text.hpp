// The screen as text, for tests and assistive tools: 25 rows of Unicode, code
// page 437 shown as the terminal shows it; on the graphics surface the text
// cells as written, with blanks where nothing was written or it was drawn over.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::web {

std::vector<std::string> screenRows(const DisplayFrame& frame);

}  // namespace console::platform::web
