// The notice of pegsol: the distributor's three-button serial mouse.
#include "notice_text.hpp"

namespace notice {

// Entries stand in row order from 1 to 23, as the drawing relies on each base text's newline to
// reach the next row. Row 18 is the exception: it prints nothing and leaves the cursor where it
// is. That works only because the distribution line after it goes to row 19 by its own highlights;
// a line with base text in that place would land on row 18 instead.
NoticeText mouseNotice() {
  const std::string indent(10, ' ');
  // A piece that is a single blank at the start of a row moves its first highlight to column 2, as
  // in rows 5 to 7. The empty row 23 at the end is needed too: its newline takes the cursor from
  // row 23 to row 24, where showClosingNotice expects it.
  return {
      textLine(1, std::string(20, ' ') + "THE BLUEBIRD WREN THREE-BUTTON MOUSE", 14),
      emptyLine(2),
      gapLine(3, {{"Meet "},
                  {"WREN", 12},
                  {", the mouse that gives "},
                  {"three independent buttons", 15},
                  {" and a ball that grips"}}),
      gapLine(4, {{"any desk. On its disk you will get "},
                  {"drawing tools,", 11},
                  {" "},
                  {"menu tools,", 12},
                  {" "},
                  {"mouse drivers", 9},
                  {" and"}}),
      gapLine(5, {{" "},
                  {"a pop-up editor", 10},
                  {". It fits an "},
                  {"IBM PC", 13},
                  {", XT or AT and most compatibles, or a "},
                  {"Compaq", 15}}),
      gapLine(6, {{" "},
                  {"Works with", 15},
                  {" Lotus 1-2-3, "},
                  {"dBASE III", 15},
                  {" or "},
                  {"WordStar 2000", 14},
                  {"; its resolution "},
                  {"is 200 dpi.", 15}}),
      gapLine(7, {{" "}, {"Includes", 15}, {" a mouse pad, and a manual of 40 pages with a picture per step."}}),
      emptyLine(8),
      textLine(9, "Price $89.95, $4.00 shipping; pay by check, money order, VISA or MasterCard."),
      emptyLine(10),
      textLine(11, indent + "Bluebird Software Exchange"),
      textLine(12, indent + "Dept. PS-7, 1207 Larkspur Road"),
      textLine(13, indent + "Cedar Hollow, OR 97999"),
      textLine(14, indent + "Telephone (503) 555-0147, weekdays 9 to 5"),
      emptyLine(15),
      textLine(16, "Has a 9-pin plug (a 25-pin adapter on request); we ship it within two days."),
      emptyLine(17),
      untouchedRow(18),
      distributionLine(19),
      emptyLine(20),
      emptyLine(21),
      textLine(22, "(c) Bluebird Software Exchange. All rights reserved."),
      emptyLine(23),
  };
}

}  // namespace notice
