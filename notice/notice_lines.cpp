// Building notice lines from their pieces, so that each gap in a base text is
// exactly as long as the word that fills it.
#include "notice_text.hpp"

namespace notice {

namespace {
// Walks the pieces once, growing the base text and noting each highlight's column from the text's
// length so far. Lengths are counted in bytes, so pieces must be plain ASCII: a letter of two
// bytes in UTF-8 would push later highlights one column too far right.
NoticeLine piecesLine(int row, std::initializer_list<Piece> pieces, bool wordsInBase, std::optional<int> bullet = {}) {
  NoticeLine line;
  line.row = row;
  line.bullet = bullet;
  const int start = 1 + (bullet ? static_cast<int>(noticeBullet.size()) : 0);
  for (const Piece& piece : pieces) {
    // Colour 0 counts as a highlight too; only a negative colour means base text.
    if (piece.colour >= 0) {
      // Taken before the word or its blanks are added, so it is the column of the word's first
      // letter.
      const int column = start + static_cast<int>(line.text.size());
      line.highlights.push_back({column, piece.colour, std::string(piece.text), piece.keepBackground});
      line.text += wordsInBase ? std::string(piece.text) : std::string(piece.text.size(), ' ');
    } else {
      line.text += piece.text;
    }
  }
  return line;
}
}  // namespace

NoticeLine gapLine(int row, std::initializer_list<Piece> pieces) { return piecesLine(row, pieces, false); }

NoticeLine recolouredLine(int row, std::initializer_list<Piece> pieces) { return piecesLine(row, pieces, true); }

NoticeLine textLine(int row, std::string text, int colour) {
  NoticeLine line;
  line.row = row;
  line.text = std::move(text);
  line.colour = colour;
  return line;
}

NoticeLine bulletLine(int row, int bulletColour, std::initializer_list<Piece> pieces) {
  return piecesLine(row, pieces, false, bulletColour);
}

// The base text is empty but still printed, so its newline moves the cursor down a row, unlike
// untouchedRow.
NoticeLine emptyLine(int row) { return textLine(row, ""); }

NoticeLine untouchedRow(int row) {
  NoticeLine line;
  line.row = row;
  line.hasBase = false;
  return line;
}

NoticeLine distributionLine(int row) {
  NoticeLine line = untouchedRow(row);
  // The first text is 24 characters long and fills columns 8 to 31, which leaves one blank before
  // the second at column 33.
  line.highlights = {{8, 14, "Distribution Encouraged!"}, {33, 15, "(Upload this file, make copies for friends.)"}};
  return line;
}

NoticeText noticeText(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::roulette: return catalogNotice("RW-3");
    case NoticeKind::mazechase: return catalogNotice("MZ-5");
    case NoticeKind::capquiz: return computerNotice();
    case NoticeKind::pegsol: return mouseNotice();
  }
  // Reached only with a value outside the four enumerators; the notice then has no lines.
  return {};
}

}  // namespace notice
