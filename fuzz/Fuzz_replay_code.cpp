// Replay codes, forged and mutated, through the replay path: read (any text is read or refused with a
// message), checked (core/ReplayCheck.h), and, when the check lets a code through, its events played in
// the rules model on the pinned level they name (tests/data/pinned), with freeze potions on the level's
// power-up points, as a watched replay would leave the game; then the searches the game runs there — the
// hint from the position reached and from the start with the moves left, the rescue check after a slow
// and after a freeze — must stop within their cap of model turns (kPlayerSearchTurns).
//
// An input that does not read as a code is also taken as a replay of its own bytes (level 20 or 27,
// then a kind and a gap in steps per pair of bytes), so that mutations reach the check and the searches
// instead of dying at the check symbol; such a replay must read back from its own code unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "core/ReplayCheck.h"
#include "core/ReplayCode.h"
#include "ui/PlayAdvisor.h"

#ifndef MORVATH_TEST_DATA_DIR
#define MORVATH_TEST_DATA_DIR "tests/data"
#endif

namespace {

using namespace game;

const ParsedLevel* Pinned(int level) {
  static std::map<int, std::optional<ParsedLevel>> levels;
  auto it = levels.find(level);
  if (it == levels.end()) {
    LevelLoadResult r = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/pinned", level);
    it = levels.emplace(level, r ? std::optional<ParsedLevel>(*r.level) : std::nullopt).first;
  }
  return it->second ? &*it->second : nullptr;
}

// A search the game runs for a player: it must stop at its cap.
void ExpectCapped(const SearchResult& r) {
  // MORVATH_FUZZ_SAY_CAPPED=1 names each search that reached its cap (to see that the corpus gets there).
  if (r.capped && std::getenv("MORVATH_FUZZ_SAY_CAPPED")) std::fprintf(stderr, "a search reached its cap\n");
  if (r.statesVisited > kPlayerSearchTurns) std::abort();
  if (r.capped && r.statesVisited != kPlayerSearchTurns) std::abort();
  if (r.won && r.solution.empty()) std::abort();
}

// The replay's events played in the model, as the game plays them (what ReplayPlayer performs).
void PlayInTheModel(const ParsedLevel& level, const Replay& replay) {
  std::vector<PickUp> potions;
  for (const PlacedElement& e : level.ElementsOf(CellKind::powerUpPoint))
    potions.push_back({PickUpKind::freeze, e.position, 30});
  const LevelModel model(level, ModelSettings{false, true, 2}, potions);
  PlayState s = model.Start();
  std::vector<PlayState> rests{s};
  float budget = static_cast<float>(level.data.levelMoves);
  bool over = false;
  for (const ReplayEvent& e : replay.events) {
    switch (e.kind) {
      case ReplayEventKind::swipeForward:
      case ReplayEventKind::swipeLeft:
      case ReplayEventKind::swipeBackward:
      case ReplayEventKind::swipeRight: {
        const auto d = static_cast<SwipeDirection>(static_cast<int>(e.kind));
        if (over || s.movesLeft <= 0 || s.lastStop == static_cast<int>(d)) break;
        const TurnResult t = model.Swipe(s, d);
        if (t.end == TurnEnd::rest) {
          s = t.after;
          rests.push_back(s);
        } else {
          over = true;
        }
        break;
      }
      case ReplayEventKind::undo:
        if (rests.size() > 1) {
          rests.pop_back();
          const int moves = s.movesLeft;
          s = rests.back();
          s.movesLeft = moves;
        }
        break;
      case ReplayEventKind::freeze: s = PlayAdvisor::Granted(s, PlayAdvisor::Rescue::freeze, 30); break;
      case ReplayEventKind::slow: s = PlayAdvisor::Granted(s, PlayAdvisor::Rescue::slow, 30); break;
      case ReplayEventKind::revive:
        over = false;
        s.movesLeft += ReplayCheck::kReviveMoves;
        budget += ReplayCheck::kReviveMoves;
        break;
      case ReplayEventKind::extraMoves: {
        const int amount = ExtraMovesFor(budget, Constants::STAMINA_PERCENTAGE_TO_INCREASE);
        budget += static_cast<float>(amount);
        s.movesLeft += amount;
        over = false;
        break;
      }
    }
  }
  // The hint, and (with no win) whether undo would help, as PlayAdvisor asks them; the rescue check.
  const SearchResult hint = HintSearch(model, s);
  ExpectCapped(hint);
  if (!hint.won && !hint.capped) {
    PlayState start = model.Start();
    start.movesLeft = s.movesLeft;
    start.step = s.step;
    ExpectCapped(HintSearch(model, start));
  }
  if (hint.won) {
    ExpectCapped(HintSearch(model, PlayAdvisor::Granted(s, PlayAdvisor::Rescue::slow, 30)));
    ExpectCapped(HintSearch(model, PlayAdvisor::Granted(s, PlayAdvisor::Rescue::freeze, 30)));
  }
}

// The bytes as a replay of their own: level 20 or 27, then (kind, gap) per pair of bytes.
std::optional<Replay> ReplayOfBytes(const uint8_t* data, size_t size) {
  if (size < 1) return std::nullopt;
  Replay r;
  r.level = data[0] % 2 ? 27 : 20;
  const ParsedLevel* level = Pinned(r.level);
  if (!level) return std::nullopt;
  r.board = ReplayCode::BoardFingerprint(*level);
  r.seed = size;
  uint32_t step = 0;
  for (size_t i = 1; i + 1 < size && r.events.size() < ReplayCode::kMaxEvents; i += 2) {
    step += data[i + 1] % 16 == 0 ? 0u : static_cast<uint32_t>(data[i + 1]) * 8u;
    r.events.push_back({static_cast<ReplayEventKind>(data[i] % 9), step});
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::variant<Replay, ReplayError> decoded = ReplayCode::Decode(text);
  std::optional<Replay> replay;
  if (auto* error = std::get_if<ReplayError>(&decoded)) {
    if (error->message.empty()) std::abort();  // every refusal says why
    replay = ReplayOfBytes(data, size);
    if (!replay) return 0;
    // Written and read back, it is the same replay.
    const std::optional<std::string> code = ReplayCode::Encode(*replay);
    if (!code) std::abort();
    auto again = ReplayCode::Decode(*code);
    if (!std::holds_alternative<Replay>(again) || std::get<Replay>(again) != *replay) std::abort();
  } else {
    replay = std::get<Replay>(decoded);
  }
  const ParsedLevel* level = Pinned(replay->level);
  if (!level || ReplayCode::BoardFingerprint(*level) != replay->board) return 0;  // the menu refuses it there
  if (std::optional<std::string> refusal = ReplayCheck::Refusal(*level, *replay)) {
    if (refusal->rfind("This replay cannot be watched: ", 0) != 0) std::abort();
    return 0;
  }
  PlayInTheModel(*level, *replay);
  return 0;
}
