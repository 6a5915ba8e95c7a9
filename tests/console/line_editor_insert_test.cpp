// Which keys switch insert mode off, seen where the player sees it: the cursor
// shape while the entry waits for the next key (the lower half of the cell in
// insert mode, a thin underline in overwrite mode), also at the entry's end,
// where typing looks the same in both modes.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "cursor_frames.hpp"
#include "keyboard_script.hpp"
#include "support/case_names.hpp"

namespace {

using namespace keyboard_script;
using console::platform::seconds;
using cursor_frames::FrameRecorder;

struct InsertCase {
  const char* name;
  Script key;
  bool insertAfter;
};

std::ostream& operator<<(std::ostream& out, const InsertCase& c) { return out << c.name; }

class InsertMode : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertMode, AfterTheKeyTheCursorShowsIt) {
  auto owned = std::make_unique<FrameRecorder>();
  FrameRecorder& platform = *owned;
  console::Console con(std::move(owned));
  platform.type("abcd").press(left).press(left).press(ins);  // insert on, in the middle
  platform.after(seconds(1));
  typeScript(platform, GetParam().key);
  platform.after(seconds(1)).type("\r");
  con.run([](console::Console& c) { c.inputLine(""); });
  // The last frame shown before Enter, while the entry waited.
  ASSERT_GE(platform.frames.size(), 2u);
  const FrameRecorder::Shown waiting = platform.frames[platform.frames.size() - 2];
  EXPECT_TRUE(waiting.visible);
  EXPECT_EQ(waiting.start, GetParam().insertAfter ? 4 : 7) << waiting;
  EXPECT_EQ(waiting.stop, 7) << waiting;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InsertMode,
    ::testing::Values(
        // Switch it off.
        InsertCase{"Left", {left}, false}, InsertCase{"CtrlRightBracket", {"\x1d"}, false},
        InsertCase{"Right", {right}, false}, InsertCase{"CtrlBackslash", {"\x1c"}, false},
        InsertCase{"Home", {home}, false}, InsertCase{"CtrlK", {"\x0b"}, false}, InsertCase{"End", {end}, false},
        InsertCase{"CtrlN", {"\x0e"}, false}, InsertCase{"CtrlLeft", {ctrlLeft}, false},
        InsertCase{"CtrlB", {"\x02"}, false}, InsertCase{"CtrlRight", {ctrlRight}, false},
        InsertCase{"CtrlF", {"\x06"}, false}, InsertCase{"CtrlEnd", {ctrlEnd}, false},
        InsertCase{"CtrlE", {"\x05"}, false}, InsertCase{"Esc", {"\x1b"}, false}, InsertCase{"CtrlU", {"\x15"}, false},
        InsertCase{"CtrlJ", {"\n"}, false},
        // Leave it on.
        InsertCase{"Backspace", {"\b"}, true}, InsertCase{"Del", {del}, true}, InsertCase{"Tab", {"\t"}, true},
        InsertCase{"CtrlT", {"\x14"}, true}, InsertCase{"ACharacter", {"x"}, true}, InsertCase{"ABeepKey", {up}, true},
        InsertCase{"AFunctionKey", {f1}, true},
        // Switch it.
        InsertCase{"Ins", {ins}, false}, InsertCase{"CtrlR", {"\x12"}, false}),
    testing_support::printedCases());

}  // namespace
