// A key's name as the README names keys: "Esc", "Enter", "Left", "Ctrl-Left", "F1", "a".
#pragma once

#include <string>

#include "platform/platform.hpp"

namespace console::platform::replay {

std::string keyName(const Key& key);

}  // namespace console::platform::replay
