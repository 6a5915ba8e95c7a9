// The texts of the closing notices, line by line, as the notice draws them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "closing_notice.hpp"

namespace notice {

// A word or phrase picked out in colour at its place on the line's row.
struct NoticeHighlight {
  int column = 1;
  int colour = 15;
  std::string text;
  bool keepBackground = false;  // set only the foreground (the background is black anyway)
};

struct NoticeLine {
  int row = 1;          // where the line lands; highlights are placed on it
  bool hasBase = true;  // without, nothing is printed and the cursor stays
  std::string text;     // the base text, printed in its colour, then a newline
  int colour = 7;
  std::optional<int> bullet;  // the colour of a " * " printed before the text
  std::vector<NoticeHighlight> highlights;
};

using NoticeText = std::vector<NoticeLine>;

// Printed before a bulleted line's text, in the bullet's colour.
inline constexpr std::string_view noticeBullet = " * ";

// One piece of a line: base text, or (with a colour) a highlighted word.
struct Piece {
  std::string_view text;
  int colour = -1;
  bool keepBackground = false;
};

// A line whose base text leaves blanks where its highlights go.
NoticeLine gapLine(int row, std::initializer_list<Piece> pieces);
// A line whose base text holds its words, re-printed in colour over themselves.
NoticeLine recolouredLine(int row, std::initializer_list<Piece> pieces);
NoticeLine textLine(int row, std::string text, int colour = 7);
NoticeLine bulletLine(int row, int bulletColour, std::initializer_list<Piece> pieces);
NoticeLine emptyLine(int row);
// A row on which nothing is printed at all.
NoticeLine untouchedRow(int row);
// The distribution row: no base text, only its two highlights.
NoticeLine distributionLine(int row);

// The catalogue disk offer of roulette and mazechase, with the program's department code.
NoticeText catalogNotice(std::string_view department);
// The personal computer offer of capquiz.
NoticeText computerNotice();
// The serial mouse offer of pegsol.
NoticeText mouseNotice();
NoticeText noticeText(NoticeKind kind);

}  // namespace notice
