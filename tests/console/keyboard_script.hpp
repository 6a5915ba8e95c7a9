// Key scripts for the keyboard and entry tests: text for ordinary keys mixed
// with PC extended keys, typed into the headless platform at one moment.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/headless/headless_platform.hpp"

namespace keyboard_script {

using console::platform::Key;

inline constexpr Key ctrlBreak{0, 0};
inline constexpr Key home{0, 71}, up{0, 72}, pageUp{0, 73}, left{0, 75}, right{0, 77};
inline constexpr Key end{0, 79}, down{0, 80}, pageDown{0, 81}, ins{0, 82}, del{0, 83};
inline constexpr Key ctrlLeft{0, 115}, ctrlRight{0, 116}, ctrlEnd{0, 117}, ctrlPageDown{0, 118}, ctrlHome{0, 119};
inline constexpr Key f1{0, 59}, f10{0, 68}, f11{0, 133}, f12{0, 134}, shiftF1{0, 84}, shiftTab{0, 15};
inline constexpr Key altA{0, 30}, alt1{0, 120}, ctrl2{0, 3};

using Part = std::variant<std::string, Key>;
using Script = std::vector<Part>;

inline void typeScript(console::platform::HeadlessPlatform& platform, const Script& script) {
  for (const Part& part : script) {
    if (const auto* text = std::get_if<std::string>(&part)) {
      platform.type(*text);
    } else {
      platform.press(std::get<Key>(part));
    }
  }
}

}  // namespace keyboard_script
