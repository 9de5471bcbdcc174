/*
 * Edits single lines of a level text in place, and draws a parsed level as a whole new text. The
 * editing functions look for a line by its trimmed key, splice the new value in behind the colon
 * and copy the text on both sides unchanged, so comments, key order and line ends survive. They
 * answer an empty optional when there is no line to work from. The drawing takes everything from
 * the parsed level and its title, so comments of an earlier text do not carry over.
 */
#include "tools/levelcheck/LevelFiles.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace game::levelcheck {

namespace {

// Counts '\r' as blank, so a line from a CRLF file compares equal to the same line from an LF
// file. A string of blanks gives an empty result, and the copy does not depend on the view staying
// alive.
std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return std::string(s.substr(a, b - a));
}

char CellChar(CellKind kind) {
  switch (kind) {
    case CellKind::floor: return '.';
    case CellKind::block: return '#';
    case CellKind::trap: return 'x';
    case CellKind::exit: return 'E';
    case CellKind::playerStart: return 'P';
    case CellKind::chaserStart: return 'C';
    case CellKind::tutorialMarker: return 'T';
    case CellKind::powerUpPoint: return 'o';
  }
  return '.';
}

// Default stream formatting drops trailing zeros: 1.0f is written as "1" and 0.8f as "0.8", where
// std::to_string would give "0.800000".
std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

namespace {

// Where the `key:` line of a level text lies: [start, end) of the line, without its line end. Comment
// lines and the board's rows are never taken for it.
struct KeyLine {
  size_t start, end;
};

// The whole key must match after trimming, so looking for "par" does not stop at a line such as
// "parX: 3". The first match wins. The offsets point into the untrimmed text, so a CRLF line's
// '\r' lies inside the range.
std::optional<KeyLine> FindKeyLine(const std::string& text, std::string_view key) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string trimmed = Trimmed(std::string_view(text.data() + start, end - start));
    const size_t colon = trimmed.find(':');
    if (colon != std::string::npos && !trimmed.empty() && trimmed[0] != '#' &&
        Trimmed(std::string_view(trimmed).substr(0, colon)) == key)
      return KeyLine{start, end};
    if (end == text.size()) break;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WithPar(const std::string& text, int par) {
  if (std::optional<KeyLine> line = FindKeyLine(text, "par")) {
    std::string_view old(text.data() + line->start, line->end - line->start);
    const bool crlf = !old.empty() && old.back() == '\r';
    const size_t colonAt = old.find(':');
    // The old value is dropped up to the line end, so the '\r' has to be put back by hand: "par:
    // 7\r" with a par of 9 becomes "par:" + " 9" + "\r".
    return text.substr(0, line->start) + std::string(old.substr(0, colonAt + 1)) + " " + std::to_string(par) +
           (crlf ? "\r" : "") + text.substr(line->end);
  }
  std::optional<KeyLine> board = FindKeyLine(text, "board");
  if (!board) return std::nullopt;
  // The inserted line copies the line end of the `board:` line, so a CRLF file does not end up
  // with mixed line ends.
  const bool crlf = board->end > board->start && text[board->end - 1] == '\r';
  return text.substr(0, board->start) + "par: " + std::to_string(par) + (crlf ? "\r\n" : "\n") +
         text.substr(board->start);
}

std::optional<std::string> WithSolution(const std::string& text, const std::vector<SwipeDirection>& swipes) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    const std::string trimmed = Trimmed(line);
    const size_t colon = trimmed.find(':');
    if (colon != std::string::npos && !trimmed.empty() && trimmed[0] != '#' &&
        Trimmed(std::string_view(trimmed).substr(0, colon)) == "solution") {
      // Searched in the untrimmed line, so that any indentation before the key is kept.
      const size_t keyAt = line.find("solution");
      const size_t colonAt = line.find(':', keyAt);
      const bool crlf = !line.empty() && line.back() == '\r';
      std::string replaced = std::string(line.substr(0, colonAt + 1)) + " " + SwipesText(swipes) + (crlf ? "\r" : "");
      return text.substr(0, start) + replaced + text.substr(end);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return std::nullopt;
}

std::string LevelText(const ParsedLevel& level, const std::string& title) {
  std::ostringstream out;
  if (!title.empty()) out << "# " << title << "\n";
  const LevelData& d = level.data;
  out << "selectGridType: " << GridTypeName(d.selectGridType) << "\n";
  out << "floorTexture: " << GridTextureName(d.floorTexture) << "\n";
  out << "wallTexture: " << GridWallTextureName(d.wallTexture) << "\n";
  out << "gridColor: " << Number(d.gridColor.r) << " " << Number(d.gridColor.g) << " " << Number(d.gridColor.b) << " "
      << Number(d.gridColor.a) << "\n";
  out << "levelMoves: " << d.levelMoves << "\n";
  out << "enemyMoveStep: " << d.enemyMoveStep << "\n";
  out << "timeToComplete: " << d.timeToComplete << "\n";
  // A level without a par gets no line at all rather than a zero; WithPar can still add one before
  // `board:`.
  if (d.par) out << "par: " << *d.par << "\n";
  out << "playerFacing: " << SwipeDirectionName(level.playerFacing) << "\n";
  out << "enemyFacing: " << SwipeDirectionName(level.chaserFacing) << "\n";
  out << "exitKind: " << (level.exitKind == EscapeKind::door ? "door" : "stairs") << "\n";
  out << "exitFacing: " << SwipeDirectionName(level.exitFacing) << "\n";
  out << "solution: " << SwipesText(level.solution) << "\n";
  out << "board:\n";
  // Cells are stored row by row from y = 0, and the text shows the highest row first. A board of 3
  // columns and 2 rows is written as cells 3 4 5, then 0 1 2.
  for (int y = level.rows - 1; y >= 0; --y) {
    for (int x = 0; x < level.columns; ++x) out << CellChar(level.cells[static_cast<size_t>(y * level.columns + x)]);
    out << "\n";
  }
  return out.str();
}

}  // namespace game::levelcheck
