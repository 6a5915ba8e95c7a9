// The keyboard's buffer that every backend keeps its keys in: keys pressed
// stay at most 15, text that arrives at once is typed in full as room frees,
// in order, with its line breaks as Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_buffer.hpp"

namespace {

using console::platform::Key;
using console::platform::KeyBuffer;

std::vector<Key> keys(const std::string& text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(Key{static_cast<std::uint8_t>(c), 0});
  return out;
}

std::string takeAll(KeyBuffer& buffer) {
  std::string out;
  while (const auto key = buffer.take()) out += static_cast<char>(key->character);
  return out;
}

// One step of a case: keys pressed one at a time, text, keys that came in one
// read, or keys taken.
struct Step {
  enum Kind { press, text, arrive, take } kind;
  std::string keys;  // for take: what the keys taken must be
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string rest;  // taken at the end
};

TEST(KeyBuffer, KeysPressedStayFifteenAndTextIsTypedInFull) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  const std::vector<Case> cases = {
      {"pressed: fifteen kept", {{Step::press, alphabet}}, alphabet.substr(0, 15)},
      {"text: all of it", {{Step::text, alphabet}}, alphabet},
      {"one read that fits: keys pressed",
       {{Step::press, "0123456789"}, {Step::arrive, "abcde"}, {Step::press, "X"}},
       "0123456789abcde"},
      {"one read that does not fit: text",
       {{Step::press, "0123456789"}, {Step::arrive, "abcdef"}, {Step::press, "XY"}},
       "0123456789abcdefXY"},
      {"a single key never text", {{Step::press, alphabet.substr(0, 15)}, {Step::arrive, "Z"}}, alphabet.substr(0, 15)},
      {"text typed as keys are taken",
       {{Step::text, alphabet}, {Step::take, "abc"}, {Step::text, "123"}, {Step::take, "defg"}},
       alphabet.substr(7) + "123"},
      {"keys pressed during text wait behind it, fifteen at most",
       {{Step::text, alphabet}, {Step::press, "ABCDEFGHIJKLMNOPQRST"}, {Step::take, "abc"}, {Step::press, "U"}},
       alphabet.substr(3) + "ABCDEFGHIJKLMNO"},
      {"line breaks are Enter", {{Step::text, "a\nb\r\nc\rd\n\ne"}}, "a\rb\rc\rd\r\re"},
      {"CR LF split between two pieces is one Enter", {{Step::text, "a\r"}, {Step::text, "\nb"}}, "a\rb"},
      {"a line feed pressed is Ctrl-J", {{Step::press, "a\r\n"}}, "a\r\n"},
  };
  for (const Case& c : cases) {
    KeyBuffer buffer;
    for (const Step& step : c.steps) {
      const std::vector<Key> k = keys(step.keys);
      switch (step.kind) {
        case Step::press:
          for (const Key& key : k) buffer.push(key);
          break;
        case Step::text: buffer.pushText(k); break;
        case Step::arrive: buffer.arrive(k); break;
        case Step::take:
          for (const char expected : step.keys) {
            const auto key = buffer.take();
            ASSERT_TRUE(key.has_value()) << c.name;
            EXPECT_EQ(static_cast<char>(key->character), expected) << c.name;
          }
          break;
      }
      EXPECT_LE(buffer.size(), KeyBuffer::capacity) << c.name;
    }
    EXPECT_EQ(takeAll(buffer), c.rest) << c.name;
  }
}

TEST(KeyBuffer, FourThousandKeysOfTextWaitAndMoreIsCutOff) {
  KeyBuffer buffer;
  std::string text;
  for (std::size_t i = 0; i < KeyBuffer::capacity + KeyBuffer::textCapacity + 100; ++i) {
    text += static_cast<char>('a' + i % 26);
  }
  buffer.pushText(keys(text));
  EXPECT_EQ(buffer.waiting(), KeyBuffer::capacity + KeyBuffer::textCapacity);
  EXPECT_GE(buffer.waiting(), 4096u);
  EXPECT_TRUE(buffer.contains(Key{static_cast<std::uint8_t>(text[4000]), 0}));
  EXPECT_EQ(takeAll(buffer), text.substr(0, KeyBuffer::capacity + KeyBuffer::textCapacity));
  buffer.pushText(keys("xyz"));
  buffer.clear();
  EXPECT_EQ(buffer.waiting(), 0u);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
