// What the terminfo database says of the terminal TERM names, read from its
// compiled entry directly: only whether it can put the cursor anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console::platform::terminal {

// Whether the entry has cursor addressing (terminfo's "cup"); nothing when the
// database has no entry of that name (a terminal newer than this machine's list).
std::optional<bool> terminfoAddressesCursor(std::string_view term);

// Why the games cannot be shown on the terminal TERM names (unset, "dumb", or
// an entry that cannot address the cursor), or nothing when they can.
std::optional<std::string> notFullScreenReason(const char* term);

}  // namespace console::platform::terminal
