// The distributor's closing notice with which every program's normal exit ends.
#pragma once

#include "console/console.hpp"

namespace notice {

enum class NoticeKind { roulette, mazechase, capquiz, pegsol };

// Draws the program's notice and ends the program with exit code 0; never returns.
[[noreturn]] void showClosingNotice(console::Console& con, NoticeKind kind);

}  // namespace notice
