// Fuzz target for the entry editor and the value reader: the input is a key
// script (a 0 byte and the byte after it make an extended key) typed into
// entries one after another; every entry must stay within 255 characters and
// every entry must either read or be refused, never crash.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/console.hpp"
#include "line_editor.hpp"
#include "platform/headless/headless_platform.hpp"
#include "value_reader.hpp"

namespace {

using console::ReadFailure;
using console::ValueKind;
using console::platform::HeadlessPlatform;
using console::platform::Key;

const std::vector<ValueKind> kindSets[] = {{ValueKind::integer},
                                           {ValueKind::single},
                                           {ValueKind::text},
                                           {ValueKind::integer, ValueKind::single, ValueKind::text}};

void check(bool condition) {
  if (!condition) std::abort();
}

void readEveryWay(std::string_view entry) {
  for (const std::vector<ValueKind>& kinds : kindSets) {
    std::vector<console::Value> values;
    const ReadFailure failure = console::readValues(entry, kinds, values);
    check(failure == ReadFailure::none ? values.size() == kinds.size() : values.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readEveryWay(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size == 0) return 0;

  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *owned;
  platform.setIdleLimit(0);
  const std::uint8_t setup = data[0];
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      platform.press(Key{0, data[++i]});
    } else {
      platform.press(Key{data[i], 0});
    }
    if (data[i] == 0xfe) platform.after(console::platform::seconds(0.05));  // break a batch now and then
  }
  console::Console con(std::move(owned));
  try {
    con.run([&](console::Console& c) {
      if (setup & 0x80) c.setWidth(40);
      c.locate(1 + setup % 25, 1 + (setup / 25) % 40);
      for (;;) {
        if (setup & 0x40) {
          c.inputValues("?", true, true, kindSets[setup % 4]);
        } else {
          const std::string line = c.inputLine("", (setup & 0x20) != 0);
          check(line.size() <= console::maxEntryLength);
          check(line.find('\0') == std::string::npos);
          readEveryWay(line);
        }
      }
    });
  } catch (const console::platform::ScriptExhausted&) {
  }
  return 0;
}
