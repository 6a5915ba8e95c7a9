// mazechase's table as the server reads and orders it, and names as text.
#include <gtest/gtest.h>

#include <cstring>

#include "server/score_table.hpp"

namespace {

using namespace games_server;

TableEntry entry(const std::string& name, float score) {
  // Names are padded with spaces to 20 characters. A longer name would make the unsigned
  // subtraction wrap, so keep test names within 20.
  return {name + std::string(20 - name.size(), ' '), score, 1, 4};
}

TEST(ServerTable, EveryCodeOfANameIsItsGlyphNeverAControlCode) {
  std::string every;
  for (int c = 1; c < 32; ++c) every += static_cast<char>(c);
  const std::string text = glyphText(every + "\x7f<script>");
  for (unsigned char c : text) EXPECT_FALSE(c < 0x20 || c == 0x7f) << int(c);
  // The face takes three bytes in UTF-8, hence a prefix of 3 for a single glyph.
  EXPECT_EQ(text.substr(0, 3), "\u263a");  // code 1, the face
  EXPECT_TRUE(text.ends_with("\u2302<script>"));
  EXPECT_EQ(glyphText("EVE                 "), "EVE");
}

TEST(ServerTable, SortsInAsTheGameDoesTiesIncluded) {
  std::vector<TablePlace> table;
  enterAsTheGameDoes(table, {entry("A", 5), "a"}, 3);
  enterAsTheGameDoes(table, {entry("B", 5), "b"}, 3);
  enterAsTheGameDoes(table, {entry("C", 3), "c"}, 3);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].gameId + table[1].gameId + table[2].gameId, "abc");  // an equal score goes below
  // A better one takes the first tied place; the one it moved goes below the other.
  enterAsTheGameDoes(table, {entry("D", 6), "d"}, 3);
  // The limit of 3 pushes out C, the lowest score, when D comes in.
  EXPECT_EQ(table[0].gameId + table[1].gameId + table[2].gameId, "dba");
}

TEST(ServerTable, TheEntriesAGameAddedAreThoseNewToItsFile) {
  const auto record = [](const TableEntry& e) {
    // The name starts at offset 2 of the 32-byte record, and bytes not set here stay zero.
    std::vector<std::uint8_t> r(32, 0);
    std::copy(e.name.begin(), e.name.end(), r.begin() + 2);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &e.score, 4);
    // The score goes in low byte first: 5.0f has the bits 0x40A00000, so bytes 22 to 25 are 00 00
    // A0 40.
    for (int b = 0; b < 4; ++b) r[22 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    r[26] = static_cast<std::uint8_t>(e.screens);
    r[28] = static_cast<std::uint8_t>(e.ghosts);
    return r;
  };
  std::vector<std::uint8_t> before, after;
  for (const auto& e : {entry("A", 5), entry("A", 5)})
    for (auto b : record(e)) before.push_back(b);
  for (const auto& e : {entry("A", 5), entry("A", 5), entry("A", 5), entry("B", 2)})
    for (auto b : record(e)) after.push_back(b);
  // Equal entries must be counted, not merely looked up: two A before and three after leave one
  // new A, besides B.
  const auto added = newEntries(readScoreFile(before), readScoreFile(after));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0], entry("A", 5));
  EXPECT_EQ(added[1], entry("B", 2));
}

}  // namespace
