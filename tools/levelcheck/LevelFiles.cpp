#include "tools/levelcheck/LevelFiles.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace game::levelcheck {

namespace {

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
    return text.substr(0, line->start) + std::string(old.substr(0, colonAt + 1)) + " " + std::to_string(par) +
           (crlf ? "\r" : "") + text.substr(line->end);
  }
  std::optional<KeyLine> board = FindKeyLine(text, "board");
  if (!board) return std::nullopt;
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
  if (d.par) out << "par: " << *d.par << "\n";
  out << "playerFacing: " << SwipeDirectionName(level.playerFacing) << "\n";
  out << "enemyFacing: " << SwipeDirectionName(level.chaserFacing) << "\n";
  out << "exitKind: " << (level.exitKind == EscapeKind::door ? "door" : "stairs") << "\n";
  out << "exitFacing: " << SwipeDirectionName(level.exitFacing) << "\n";
  out << "solution: " << SwipesText(level.solution) << "\n";
  out << "board:\n";
  for (int y = level.rows - 1; y >= 0; --y) {
    for (int x = 0; x < level.columns; ++x) out << CellChar(level.cells[static_cast<size_t>(y * level.columns + x)]);
    out << "\n";
  }
  return out.str();
}

namespace {

// A board being shaped by the generator.
class Draft {
 public:
  Draft(const GenerateSpec& spec, std::mt19937& rng) : spec_(&spec), rng_(&rng) {
    const BoardLayout layout = *BoardLayoutOf(spec.grid);
    level_.sourceName = "generated";
    level_.columns = layout.columns;
    level_.rows = layout.rows;
    level_.cells.assign(static_cast<size_t>(layout.columns * layout.rows), CellKind::floor);
    LevelData& d = level_.data;
    d.selectGridType = spec.grid;
    d.floorTexture = spec.floor;
    d.wallTexture = spec.wall;
    d.gridColor = spec.light;
    d.enemyMoveStep = spec.step;
    d.timeToComplete = spec.timeToComplete;
    d.levelMoves = spec.parMax + spec.slack;
    level_.exitKind = spec.exitKind;
    for (auto& c : level_.cells) c = Chance(spec.blockDensity) ? CellKind::block : CellKind::floor;
    PlaceExit();
    level_.playerCell = Place(CellKind::playerStart);
    level_.chaserCell = Place(CellKind::chaserStart);
    for (int i = 0; i < spec.traps; ++i) Place(CellKind::trap);
    Face();
  }

  ParsedLevel& level() { return level_; }

  void Mutate() {
    std::uniform_int_distribution<int> op(0, 9);
    int o = op(*rng_);
    if (o <= 5) {
      engine::GridIndex c = RandomCell();
      CellKind& k = Cell(c);
      if (k == CellKind::floor) k = CellKind::block;
      else if (k == CellKind::block) k = CellKind::floor;
    } else if (o == 6 && spec_->traps > 0) {
      std::vector<engine::GridIndex> traps = Cells(CellKind::trap);
      if (!traps.empty()) {
        Cell(traps[std::uniform_int_distribution<size_t>(0, traps.size() - 1)(*rng_)]) = CellKind::floor;
        Place(CellKind::trap);
      }
    } else if (o == 7) {
      Cell(level_.playerCell) = CellKind::floor;
      level_.playerCell = Place(CellKind::playerStart);
    } else if (o == 8) {
      Cell(level_.chaserCell) = CellKind::floor;
      level_.chaserCell = Place(CellKind::chaserStart);
    } else {
      Cell(level_.exitCell) = CellKind::floor;
      PlaceExit();
    }
    Face();
  }

  void AddPowerUps(int count) {
    for (int i = 0; i < count; ++i) Place(CellKind::powerUpPoint);
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(*rng_) < p; }
  engine::GridIndex RandomCell() {
    return {std::uniform_int_distribution<int>(0, level_.columns - 1)(*rng_),
            std::uniform_int_distribution<int>(0, level_.rows - 1)(*rng_)};
  }
  CellKind& Cell(engine::GridIndex c) { return level_.cells[static_cast<size_t>(c.y * level_.columns + c.x)]; }
  std::vector<engine::GridIndex> Cells(CellKind kind) {
    std::vector<engine::GridIndex> out;
    for (int y = 0; y < level_.rows; ++y)
      for (int x = 0; x < level_.columns; ++x)
        if (Cell({x, y}) == kind) out.push_back({x, y});
    return out;
  }
  engine::GridIndex Place(CellKind kind) {
    for (int tries = 0; tries < 1000; ++tries) {
      engine::GridIndex c = RandomCell();
      if (Cell(c) == CellKind::floor || (tries > 500 && Cell(c) == CellKind::block)) {
        Cell(c) = kind;
        return c;
      }
    }
    return {0, 0};
  }
  void PlaceExit() {
    for (;;) {
      engine::GridIndex c = RandomCell();
      std::vector<SwipeDirection> out;
      if (c.x == 0) out.push_back(SwipeDirection::left);
      if (c.x == level_.columns - 1) out.push_back(SwipeDirection::right);
      if (c.y == 0) out.push_back(SwipeDirection::backward);
      if (c.y == level_.rows - 1) out.push_back(SwipeDirection::forward);
      if (out.empty()) continue;
      CellKind k = Cell(c);
      if (k != CellKind::floor && k != CellKind::block) continue;
      Cell(c) = CellKind::exit;
      level_.exitCell = c;
      level_.exitFacing = out[std::uniform_int_distribution<size_t>(0, out.size() - 1)(*rng_)];
      return;
    }
  }
  // The hero faces its first open side; the chaser faces the hero along the longer axis.
  void Face() {
    level_.playerFacing = SwipeDirection::forward;
    for (int d : {0, 3, 2, 1}) {
      if (!level_.Slide(level_.playerCell, static_cast<SwipeDirection>(d)).passed.empty()) {
        level_.playerFacing = static_cast<SwipeDirection>(d);
        break;
      }
    }
    const int dx = level_.playerCell.x - level_.chaserCell.x, dy = level_.playerCell.y - level_.chaserCell.y;
    if (std::abs(dx) > std::abs(dy)) level_.chaserFacing = dx > 0 ? SwipeDirection::right : SwipeDirection::left;
    else level_.chaserFacing = dy > 0 ? SwipeDirection::forward : SwipeDirection::backward;
  }

  const GenerateSpec* spec_;
  std::mt19937* rng_;
  ParsedLevel level_;
};

double Score(const LevelFigures& f, const GenerateSpec& spec) {
  if (!f.winnable) return -100 + (f.freeWinnable ? 10 : 0);
  double s = std::min(f.par, spec.parMax) * 10.0;
  if (f.par > spec.parMax) s -= (f.par - spec.parMax) * 15.0;
  if (!spec.chaserMatters || f.chaserMatters) s += 30;
  if (f.firstSwipeWins <= spec.maxFirstWins) s += 10;
  s -= f.firstSwipeWins;
  return s;
}

bool Meets(const LevelFigures& f, const GenerateSpec& spec) {
  return f.winnable && f.par >= spec.parMin && f.par <= spec.parMax && (!spec.chaserMatters || f.chaserMatters) &&
         f.firstSwipeWins <= spec.maxFirstWins;
}

}  // namespace

std::optional<Generated> GenerateLevel(const GenerateSpec& spec, const ModelSettings& settings) {
  std::mt19937 rng(spec.seed);
  for (int restart = 0; restart < 8; ++restart) {
    Draft draft(spec, rng);
    LevelFigures best = Analyse(draft.level(), settings);
    double bestScore = Score(best, spec);
    for (int i = 0; i < spec.iterations; ++i) {
      if (Meets(best, spec)) break;
      Draft next = draft;
      next.Mutate();
      LevelModel probe(next.level(), settings);
      if (probe.CaughtAtStart()) continue;
      LevelFigures f = Analyse(next.level(), settings);
      double score = Score(f, spec);
      if (score >= bestScore) {
        draft = next;
        best = f;
        bestScore = score;
      }
    }
    if (!Meets(best, spec)) continue;
    ParsedLevel& level = draft.level();
    draft.AddPowerUps(spec.powerUps);
    level.data.levelMoves = best.par + spec.slack;
    level.data.par = best.par;
    level.solution = best.solution;
    Generated g;
    g.text = LevelText(level, spec.title);
    // Read back what was written, as the game will.
    LevelLoadResult parsed = LevelAsset::Parse(g.text, "generated");
    if (!parsed) continue;
    g.figures = Analyse(*parsed.level, settings);
    if (!Meets(g.figures, spec)) continue;
    return g;
  }
  return std::nullopt;
}

}  // namespace game::levelcheck
