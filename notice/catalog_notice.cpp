// The notice of roulette and mazechase: the distributor's catalogue disk of
// shareware and public-domain programs. Only the department code differs.
#include "notice_text.hpp"

namespace notice {

// The list holds one entry for each row from 1 to 23, in order, because draw prints base texts one
// after another and does not move the cursor to their row first. Only highlights are placed by row
// number. If an entry were dropped or swapped, the texts below it would move while their coloured
// words stayed behind. The department is copied into the row 14 text, so the caller's view need
// only last for the call.
NoticeText catalogNotice(std::string_view department) {
  const std::string indent(10, ' ');
  // Columns follow from the piece lengths. In row 3 "Get " takes columns 1 to 4, so the 20-letter
  // highlight starts at column 5, and after " - the " the next one starts at column 32. Row 7
  // comes to 79 characters, which leaves no room for longer wording on an 80-column screen.
  return {
      textLine(1, std::string(22, ' ') + "THE BLUEBIRD MASTER DISK OF SHAREWARE", 14),
      emptyLine(2),
      gapLine(3, {{"Get "},
                  {"Bluebird Master Disk", 12},
                  {" - the "},
                  {"best choice", 15},
                  {" in shareware for the PC. On the disk"}}),
      gapLine(4, {{"you can find over "}, {"120", 15}, {" tested shareware and public-domain programs, each of them"}}),
      gapLine(5, {{"described in plain words, with what it does, what it needs, and "}, {"the usual price", 15}}),
      gapLine(6, {{"of registering it", 15}, {". Every program is sorted by kind, so you can pick out at once"}}),
      gapLine(7, {{"games and simulation", 10},
                  {"  "},
                  {"business spreadsheets", 9},
                  {" "},
                  {"word processing editors", 11},
                  {" "},
                  {"finance", 13, true},
                  {" and"}}),
      gapLine(8, {{"science", 14, true}, {" programs you are after. All of them are ready to copy from our library,"}}),
      textLine(9, "in one order - and you pay the authors only for the programs you keep on using."),
      gapLine(10,
              {{"The Master Disk costs less than a box of blank disks and comes "}, {"postpaid", 15}, {" to you."}}),
      gapLine(11, {{"To get a copy of our two latest "},
                   {"Bluebird Master Disks", 12},
                   {" send "},
                   {"$6.00", 15},
                   {" to our address"}}),
      emptyLine(12),
      textLine(13, indent + "Bluebird Software Exchange"),
      textLine(14, indent + "Dept. " + std::string(department) + ", 1207 Larkspur Road"),
      textLine(15, indent + "Cedar Hollow, OR 97999"),
      textLine(16, indent + "Telephone (503) 555-0147, weekdays 9 to 5"),
      emptyLine(17),
      textLine(18, "Orders from outside the United States: please add $2.00 for air mail."),
      emptyLine(19),
      emptyLine(20),
      distributionLine(21),
      emptyLine(22),
      textLine(23, "(c) Bluebird Software Exchange. All rights to the Master Disk reserved."),
  };
}

}  // namespace notice
