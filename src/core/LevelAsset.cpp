// Level file parser.
//
// [SECTION] Directions and cell kinds
// [SECTION] Board queries and the pure slide
// [SECTION] Text helpers (trimming, quoting, numbers)
// [SECTION] Parser: lines → fields → record → board → solution
// [SECTION] Load and Parse
//
// Reading happens in two passes. The first splits the text into `key: value` lines and the rows drawn
// under `board:`, remembering the line of each; it only rejects what is wrong with a line on its own
// (no colon, unknown or repeated key). The second checks the values in a fixed order — record fields,
// then the board, then the solution — so the first fault found is always the same one for a given file,
// and every fault names the line and field it belongs to.
#include "core/LevelAsset.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include "platform/FromChars.h"
#include "platform/PlainText.h"

namespace game {

// [SECTION] Directions and cell kinds

namespace {


struct CellChar {
  char symbol;
  CellKind kind;
  std::string_view name;
};

constexpr std::array<CellChar, 8> kCellChars{{
    {'.', CellKind::floor, "floor"},
    {'#', CellKind::block, "block"},
    {'x', CellKind::trap, "trap"},
    {'E', CellKind::exit, "exit"},
    {'P', CellKind::playerStart, "player start"},
    {'C', CellKind::chaserStart, "chaser start"},
    {'T', CellKind::tutorialMarker, "tutorial marker"},
    {'o', CellKind::powerUpPoint, "power-up point"},
}};

std::optional<CellKind> CellKindOf(char symbol) {
  for (const CellChar& c : kCellChars) {
    if (c.symbol == symbol) return c.kind;
  }
  return std::nullopt;
}

std::string CellText(engine::GridIndex cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

}  // namespace

std::string_view CellKindName(CellKind kind) {
  for (const CellChar& c : kCellChars) {
    if (c.kind == kind) return c.name;
  }
  return "?";
}

// [SECTION] Board queries and the pure slide

bool ParsedLevel::OnBoard(engine::GridIndex cell) const {
  return cell.x >= 0 && cell.y >= 0 && cell.x < columns && cell.y < rows &&
         cells.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

CellKind ParsedLevel::At(engine::GridIndex cell) const {
  if (!OnBoard(cell)) return CellKind::block;
  return cells[static_cast<size_t>(cell.y) * static_cast<size_t>(columns) + static_cast<size_t>(cell.x)];
}

SlideResult ParsedLevel::Slide(engine::GridIndex from, SwipeDirection direction) const {
  SlideResult result;
  result.rest = from;
  engine::GridIndex step = SwipeStep(direction);
  // A straight line leaves any board within max(columns, rows) steps; the bound keeps a bad `from` safe.
  for (int i = 0; i <= columns + rows; ++i) {
    engine::GridIndex next(result.rest.x + step.x, result.rest.y + step.y);
    CellKind kind = At(next);
    if (kind == CellKind::block) return result;
    result.rest = next;
    result.passed.push_back(next);
    if (kind == CellKind::trap) {
      result.end = SlideEnd::trap;
      return result;
    }
    if (kind == CellKind::exit) {
      result.end = SlideEnd::exit;
      return result;
    }
  }
  return result;
}

std::vector<PlacedElement> ParsedLevel::ElementsOf(CellKind kind) const {
  std::vector<PlacedElement> out;
  for (const PlacedElement& e : elements) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

std::string LevelError::Message() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  if (!field.empty()) out += field + ": ";
  out += reason;
  return out;
}

// [SECTION] Text helpers (trimming, quoting, numbers)

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The text in single quotes, with bytes that are not printable ASCII written as \xNN and long texts cut,
// so that a message about a binary or enormous value stays one readable line.
std::string Quote(std::string_view s) {
  constexpr size_t kMax = 40;
  std::string out = "'";
  size_t shown = 0;
  for (char ch : s) {
    if (shown == kMax) {
      out += "...";
      break;
    }
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
    ++shown;
  }
  return out + "'";
}

// Words separated by spaces, tabs or commas.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
    size_t start = i;
    while (i < s.size() && !(IsSpace(s[i]) || s[i] == ',')) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view s) {
  float value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = engine::FromChars(s.data(), end, value);
  if (s.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Description text: "\n" starts a new line, "\\" is a backslash; any other backslash stays as written.
std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
      out += s[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Where the first byte that is not part of well-formed UTF-8 stands, or npos when the whole text is
// well formed: no stray continuation byte, no truncated sequence, no overlong form, no surrogate and
// nothing above U+10FFFF. The level's texts go to the screen and into JSON, which both need UTF-8.
size_t FirstBadUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      if (c == 0xe0) low = 0xa0;   // overlong
      if (c == 0xed) high = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      if (c == 0xf0) low = 0x90;   // overlong
      if (c == 0xf4) high = 0x8f;  // above U+10FFFF
    } else {
      return i;
    }
    if (i + length > s.size()) return i;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// [SECTION] Parser: lines → fields → record → board → solution

struct FieldSpec {
  std::string_view name;
  bool required;
};

constexpr std::array<FieldSpec, 15> kFields{{
    {"selectGridType", true},
    {"floorTexture", true},
    {"wallTexture", true},
    {"gridColor", true},
    {"levelMoves", true},
    {"enemyMoveStep", true},
    {"timeToComplete", true},
    {"par", false},
    {"description", false},
    {"playerFacing", false},
    {"enemyFacing", false},
    {"exitKind", true},
    {"exitFacing", true},
    {"solution", true},
    {"board", true},
}};

struct FieldValue {
  int line = 0;  // 0: not given
  std::string_view value;
};

struct BoardRow {
  int line;
  std::string_view text;
};

class Parser {
 public:
  Parser(std::string_view text, std::string_view sourceName) : text_(text) {
    level_.sourceName = std::string(sourceName);
  }

  LevelLoadResult Run() {
    LevelLoadResult result;
    if (ReadLines() && ReadRecord() && ReadBoard() && ReadSolution()) {
      result.level = std::move(level_);
    } else {
      result.error = error_;
    }
    return result;
  }

 private:
  bool Fail(int line, std::string_view field, std::string reason) {
    error_.file = level_.sourceName;
    error_.line = line;
    error_.field = std::string(field);
    error_.reason = std::move(reason);
    return false;
  }

  FieldValue& Field(std::string_view name) {
    for (size_t i = 0; i < kFields.size(); ++i) {
      if (kFields[i].name == name) return values_[i];
    }
    // Only called with names from kFields.
    return values_.back();
  }

  // What the text is when it is not UTF-8 with LF or CR LF line ends, said as the author's editor would
  // name it; nothing when it is.
  bool CheckEncodingAndLineEnds() {
    struct Mark {
      std::string_view bytes;
      const char* name;
    };
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    static constexpr Mark kMarks[] = {{std::string_view("\xFF\xFE\0\0", 4), "UTF-32 (little-endian)"},
                                      {std::string_view("\0\0\xFE\xFF", 4), "UTF-32 (big-endian)"},
                                      {"\xFF\xFE", "UTF-16 (little-endian)"},
                                      {"\xFE\xFF", "UTF-16 (big-endian)"}};
    for (const Mark& mark : kMarks) {
      if (text_.substr(0, mark.bytes.size()) == mark.bytes)
        return Fail(1, "",
                    std::string("the file is ") + mark.name +
                        " text (it starts with that byte order mark); save it as UTF-8");
    }
    if (const size_t nul = text_.find('\0'); nul != std::string_view::npos) {
      const int line = 1 +
                       static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
      return Fail(line, "",
                  "the file holds NUL bytes, as UTF-16 or UTF-32 text without a byte order mark does; save it as UTF-8");
    }
    for (size_t cr = text_.find('\r'); cr != std::string_view::npos; cr = text_.find('\r', cr + 1)) {
      if (cr + 1 < text_.size() && text_[cr + 1] == '\n') continue;
      if (cr + 1 == text_.size()) break;  // a last line ending in a bare CR: nothing follows it
      const int line = 1 +
                       static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(cr), '\n'));
      return Fail(line, "",
                  "a line ends in a carriage return alone (CR-only line ends, as old Mac editors write); "
                  "save the file with LF or CR LF line ends");
    }
    return true;
  }

  // First pass: split into fields and board rows.
  bool ReadLines() {
    if (!CheckEncodingAndLineEnds()) return false;
    std::string_view rest = text_;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // UTF-8 byte order mark
    int lineNumber = 0;
    bool inBoard = false;
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      std::string_view raw = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
      ++lineNumber;
      std::string_view line = Trim(raw);

      if (inBoard) {
        // The board ends at a blank line or at the next `key: value` line (no cell is a colon).
        if (line.empty()) {
          inBoard = false;
          continue;
        }
        if (line.find(':') == std::string_view::npos) {
          boardRows_.push_back({lineNumber, line});
          continue;
        }
        inBoard = false;
      }

      if (line.empty() || line.front() == '#') continue;
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        bool looksLikeRow = line.find_first_not_of(".#xEPCTo") == std::string_view::npos;
        return Fail(lineNumber, "", "expected 'key: value', got " + Quote(line) +
                                        (looksLikeRow ? " (board rows follow 'board:' with no blank line between)" : ""));
      }
      std::string_view key = Trim(line.substr(0, colon));
      std::string_view value = Trim(line.substr(colon + 1));
      if (key.empty()) return Fail(lineNumber, "", "a line starts with ':' and names no field");
      size_t index = kFields.size();
      for (size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].name == key) index = i;
      }
      if (index == kFields.size()) {
        return Fail(lineNumber, Quote(key), "unknown field (known fields are listed in docs/levels.md)");
      }
      if (size_t bad = FirstBadUtf8(value); bad != std::string_view::npos) {
        return Fail(lineNumber, key,
                    "not valid UTF-8 text: byte " + Quote(value.substr(bad, 1)) + " at character " +
                        std::to_string(bad + 1) + " of the value (save the file as UTF-8)");
      }
      FieldValue& slot = values_[index];
      if (slot.line != 0) {
        return Fail(lineNumber, key, "given twice; first on line " + std::to_string(slot.line));
      }
      slot.line = lineNumber;
      slot.value = value;
      if (key == "board") {
        if (!value.empty()) {
          return Fail(lineNumber, key, "the rows go on the lines below 'board:', not after the colon");
        }
        inBoard = true;
      }
    }
    for (size_t i = 0; i < kFields.size(); ++i) {
      if (kFields[i].required && values_[i].line == 0) {
        return Fail(0, kFields[i].name, "missing (every level file must give it)");
      }
    }
    return true;
  }

  bool ReadInt(std::string_view name, int low, int high, int& out) {
    const FieldValue& f = Field(name);
    std::optional<int> v = ParseInt(f.value);
    if (!v || *v < low || *v > high) {
      return Fail(f.line, name, "expected a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got " + Quote(f.value));
    }
    out = *v;
    return true;
  }

  bool ReadFacing(std::string_view name, SwipeDirection fallback, SwipeDirection& out) {
    const FieldValue& f = Field(name);
    if (f.line == 0) {
      out = fallback;
      return true;
    }
    std::optional<SwipeDirection> d = ParseSwipeDirection(f.value);
    if (!d) return Fail(f.line, name, "expected forward, left, backward or right, got " + Quote(f.value));
    out = *d;
    return true;
  }

  // Second pass, part 1: the record's own values.
  bool ReadRecord() {
    LevelData& data = level_.data;
    {
      const FieldValue& f = Field("selectGridType");
      std::optional<GridType> v = ParseGridType(f.value);
      if (!v) {
        return Fail(f.line, "selectGridType",
                    "expected grid6_6, grid7_6, grid7_7, grid8_7, grid8_8 or grid9_9 (or 0 to 5), got " +
                        Quote(f.value));
      }
      data.selectGridType = *v;
    }
    {
      const FieldValue& f = Field("floorTexture");
      std::optional<GridTexture> v = ParseGridTexture(f.value);
      if (!v) return Fail(f.line, "floorTexture", "expected chess, wooden or blue (or 0 to 2), got " + Quote(f.value));
      data.floorTexture = *v;
    }
    {
      const FieldValue& f = Field("wallTexture");
      std::optional<GridWallTexture> v = ParseGridWallTexture(f.value);
      if (!v) {
        return Fail(f.line, "wallTexture", "expected orange, yellow or brown (or 0 to 2), got " + Quote(f.value));
      }
      data.wallTexture = *v;
    }
    {
      const FieldValue& f = Field("gridColor");
      std::vector<std::string_view> words = Words(f.value);
      std::array<float, 4> rgba{0, 0, 0, 1};
      bool ok = words.size() == 3 || words.size() == 4;
      for (size_t i = 0; ok && i < words.size(); ++i) {
        std::optional<float> c = ParseFloat(words[i]);
        ok = c && *c >= 0.0f && *c <= 1.0f;
        if (ok) rgba[i] = *c;
      }
      if (!ok) {
        return Fail(f.line, "gridColor", "expected three or four numbers from 0 to 1 (r g b [a]), got " + Quote(f.value));
      }
      data.gridColor = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    if (!ReadInt("levelMoves", 1, 999, data.levelMoves)) return false;
    if (!ReadInt("enemyMoveStep", 0, 99, data.enemyMoveStep)) return false;
    if (!ReadInt("timeToComplete", 0, 3600, data.timeToComplete)) return false;  // 0: no countdown
    if (Field("par").line != 0) {
      int par = 0;
      if (!ReadInt("par", 1, 999, par)) return false;
      // A par above the budget would say the level cannot be won at all.
      if (par > data.levelMoves) {
        return Fail(Field("par").line, "par",
                    std::to_string(par) + " swipes is more than levelMoves (" + std::to_string(data.levelMoves) +
                        "): the level could not be won");
      }
      data.par = par;
    }
    data.description = Unescape(Field("description").value);
    if (!ReadFacing("playerFacing", SwipeDirection::forward, level_.playerFacing)) return false;
    if (!ReadFacing("enemyFacing", SwipeDirection::backward, level_.chaserFacing)) return false;
    {
      const FieldValue& f = Field("exitKind");
      if (f.value == "stairs" || f.value == "0") {
        level_.exitKind = EscapeKind::stairs;
      } else if (f.value == "door" || f.value == "1") {
        level_.exitKind = EscapeKind::door;
      } else {
        return Fail(f.line, "exitKind", "expected stairs or door (or 0, 1), got " + Quote(f.value));
      }
    }
    return ReadFacing("exitFacing", SwipeDirection::forward, level_.exitFacing);
  }

  // Second pass, part 2: the drawn board and its elements.
  bool ReadBoard() {
    const FieldValue& board = Field("board");
    // ReadRecord accepted the grid type, so it is in the table.
    BoardLayout layout = BoardLayoutOf(level_.data.selectGridType).value_or(BoardLayout{});
    std::string size = std::string(GridTypeName(level_.data.selectGridType)) + " needs " +
                       std::to_string(layout.rows) + " rows of " + std::to_string(layout.columns) + " cells";
    if (boardRows_.empty()) return Fail(board.line, "board", "no rows drawn below 'board:'; " + size);

    // Characters first, row by row, so a stray character is reported where it is even if the row is also
    // the wrong length because of it.
    for (const BoardRow& row : boardRows_) {
      for (size_t i = 0; i < row.text.size(); ++i) {
        char c = row.text[i];
        if (!CellKindOf(c)) {
          std::string hint = IsSpace(c) ? " (one character a cell, no spaces between cells)"
                                        : " (cells are . # x E P C T o)";
          return Fail(row.line, "board",
                      "unknown cell character " + Quote(std::string_view(&row.text[i], 1)) + " in column " +
                          std::to_string(i + 1) + hint);
        }
      }
    }
    for (const BoardRow& row : boardRows_) {
      if (row.text.size() != static_cast<size_t>(layout.columns)) {
        return Fail(row.line, "board",
                    "this row has " + std::to_string(row.text.size()) + " cells; " + size);
      }
    }
    if (boardRows_.size() != static_cast<size_t>(layout.rows)) {
      return Fail(board.line, "board", std::to_string(boardRows_.size()) + " rows drawn; " + size);
    }

    level_.columns = layout.columns;
    level_.rows = layout.rows;
    level_.cells.assign(static_cast<size_t>(layout.columns) * static_cast<size_t>(layout.rows), CellKind::floor);

    struct Single {
      CellKind kind;
      char symbol;
      bool required;
      int line = 0;
      engine::GridIndex cell{};
    };
    std::array<Single, 4> singles{{{CellKind::exit, 'E', true},
                                   {CellKind::playerStart, 'P', true},
                                   {CellKind::chaserStart, 'C', true},
                                   {CellKind::tutorialMarker, 'T', false}}};

    // The first drawn row is the north edge, the highest row index.
    for (size_t r = 0; r < boardRows_.size(); ++r) {
      const BoardRow& row = boardRows_[r];
      int y = layout.rows - 1 - static_cast<int>(r);
      for (int x = 0; x < layout.columns; ++x) {
        CellKind kind = *CellKindOf(row.text[static_cast<size_t>(x)]);
        engine::GridIndex cell(x, y);
        level_.cells[static_cast<size_t>(y) * static_cast<size_t>(layout.columns) + static_cast<size_t>(x)] = kind;
        for (Single& s : singles) {
          if (s.kind != kind) continue;
          if (s.line != 0) {
            return Fail(row.line, "board",
                        std::string("a second ") + std::string(CellKindName(kind)) + " '" + s.symbol + "' at " +
                            CellText(cell) + "; the first is at " + CellText(s.cell) + " (line " +
                            std::to_string(s.line) + ")");
          }
          s.line = row.line;
          s.cell = cell;
        }
        if (kind == CellKind::floor) continue;
        PlacedElement e;
        e.kind = kind;
        e.cell = cell;
        e.position = CellCentre(level_.data.selectGridType, x, y);
        if (kind == CellKind::playerStart) e.facing = level_.playerFacing;
        if (kind == CellKind::chaserStart) e.facing = level_.chaserFacing;
        if (kind == CellKind::exit) e.facing = level_.exitFacing;
        e.rotation = SwipeRotation(e.facing);
        level_.elements.push_back(e);
        if (kind == CellKind::powerUpPoint) level_.data.powerUpPoints.push_back(e.position);
      }
    }
    for (const Single& s : singles) {
      if (s.required && s.line == 0) {
        return Fail(board.line, "board",
                    std::string("no ") + std::string(CellKindName(s.kind)) + " '" + s.symbol + "' drawn");
      }
    }
    level_.exitCell = singles[0].cell;
    level_.playerCell = singles[1].cell;
    level_.chaserCell = singles[2].cell;
    level_.data.playerPosition = {CellCentre(level_.data.selectGridType, level_.playerCell.x, level_.playerCell.y),
                                  SwipeRotation(level_.playerFacing)};
    level_.data.enemyPosition = {CellCentre(level_.data.selectGridType, level_.chaserCell.x, level_.chaserCell.y),
                                 SwipeRotation(level_.chaserFacing)};

    // The character leaves through the outer wall: the exit sits on the edge and faces off the board.
    engine::GridIndex step = SwipeStep(level_.exitFacing);
    engine::GridIndex beyond(level_.exitCell.x + step.x, level_.exitCell.y + step.y);
    if (level_.OnBoard(beyond)) {
      return Fail(Field("exitFacing").line, "exitFacing",
                  "the exit at " + CellText(level_.exitCell) + " must face out of the board, but " +
                      std::string(SwipeDirectionName(level_.exitFacing)) + " leads to " + CellText(beyond));
    }
    return true;
  }

  // Second pass, part 3: replay the solution as board slides; derive the solution path.
  bool ReadSolution() {
    const FieldValue& f = Field("solution");
    std::vector<std::string_view> words = Words(f.value);
    if (words.empty()) return Fail(f.line, "solution", "no swipes given (forward, left, backward, right)");
    // Anything longer than the move cap cannot be a valid solution; stop before doing work for it.
    if (words.size() > 999) return Fail(f.line, "solution", std::to_string(words.size()) + " swipes; at most 999");
    for (size_t i = 0; i < words.size(); ++i) {
      std::optional<SwipeDirection> d = ParseSwipeDirection(words[i]);
      if (!d) {
        return Fail(f.line, "solution",
                    "swipe " + std::to_string(i + 1) + " is " + Quote(words[i]) +
                        "; expected forward, left, backward or right");
      }
      level_.solution.push_back(*d);
    }

    engine::GridIndex at = level_.playerCell;
    GridType type = level_.data.selectGridType;
    for (size_t i = 0; i < level_.solution.size(); ++i) {
      SwipeDirection d = level_.solution[i];
      std::string swipe = "swipe " + std::to_string(i + 1) + " (" + std::string(SwipeDirectionName(d)) + ")";
      SlideResult slide = level_.Slide(at, d);
      if (slide.passed.empty()) {
        return Fail(f.line, "solution", swipe + " cannot move from " + CellText(at) + ": the way is blocked");
      }
      if (slide.end == SlideEnd::trap) {
        return Fail(f.line, "solution", swipe + " runs into the trap at " + CellText(slide.rest));
      }
      at = slide.rest;
      level_.solutionCells.push_back(at);
      level_.data.playerPos.push_back(CellCentre(type, at.x, at.y));
      level_.data.playerRotation.push_back(SwipeRotation(d));
      if (slide.end == SlideEnd::exit && i + 1 < level_.solution.size()) {
        return Fail(f.line, "solution",
                    swipe + " already reaches the exit; the " + std::to_string(level_.solution.size() - i - 1) +
                        " swipe(s) after it are never played");
      }
    }
    if (at != level_.exitCell) {
      return Fail(f.line, "solution",
                  "ends at " + CellText(at) + " without reaching the exit at " + CellText(level_.exitCell));
    }
    if (static_cast<int>(level_.solution.size()) > level_.data.levelMoves) {
      return Fail(f.line, "solution",
                  "needs " + std::to_string(level_.solution.size()) + " swipes but levelMoves is " +
                      std::to_string(level_.data.levelMoves));
    }
    return true;
  }

  std::string_view text_;
  ParsedLevel level_;
  LevelError error_;
  std::array<FieldValue, kFields.size()> values_{};
  std::vector<BoardRow> boardRows_;
};

}  // namespace

// [SECTION] Load and Parse

std::string LevelAsset::FileName(int levelNumber) { return std::to_string(levelNumber) + ".txt"; }

LevelLoadResult LevelAsset::Parse(std::string_view text, std::string_view sourceName) {
  return Parser(text, sourceName).Run();
}

LevelLoadResult LevelAsset::Load(const std::filesystem::path& levelsDir, int levelNumber) {
  LevelLoadResult result;
  std::filesystem::path path = levelsDir / FileName(levelNumber);
  result.error.file = path.string();
  if (levelNumber < 1) {
    result.error.reason = "level numbers start at 1, asked for " + std::to_string(levelNumber);
    return result;
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  switch (status.type()) {
    case std::filesystem::file_type::regular:
      break;
    case std::filesystem::file_type::not_found:
      // A link that leads nowhere is reported as what the author sees: no file there.
      result.error.reason = "no such level file";
      return result;
    case std::filesystem::file_type::directory:
      result.error.reason = "is a folder, not a level file";
      return result;
    case std::filesystem::file_type::none:
      // status() could not follow the path: a loop of symbolic links, or a folder it may not enter.
      result.error.reason = ec == std::errc::too_many_symbolic_link_levels
                                ? "is a loop of symbolic links, not a level file"
                                : "cannot be read: " + ec.message();
      return result;
    default:
      result.error.reason = "is a device or other special file, not a level file";
      return result;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    result.error.reason = "cannot read the file: " + ec.message();
    return result;
  }
  if (size > kMaxFileBytes) {
    result.error.reason =
        "file is " + std::to_string(size) + " bytes; a level file is at most " + std::to_string(kMaxFileBytes);
    return result;
  }
  const std::optional<std::string> text = engine::ReadWholeFile(path);
  if (!text) {
    result.error.reason = "cannot read the file";
    return result;
  }
  return Parse(*text, path.string());
}

}  // namespace game
