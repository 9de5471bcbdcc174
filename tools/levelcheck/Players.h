// Simulated players: how a level plays for players of growing skill, measured as the share of seeded
// games each wins. They play the checker's model (which the proof shows to be the game), on the graph of
// resting states the figures explore, each game with its own seed.
//
//   - random: uniform over the four swipes, swipes into a wall included (a swipe towards the side of the
//     last stop does nothing and costs nothing, so it is drawn again);
//   - 1-, 2-, 3-look (and 4-look, for measuring the hardest levels): among the swipes that do not lose
//     within the horizon (some line of that many swipes, or a shorter one that wins, neither caught nor
//     trapped nor out of moves), the one whose best line ends nearest the exit — by the fewest slides
//     from the hero's cell on the board without the chaser, a win counting as 0 — ties drawn at random.
//     When every swipe loses within the horizon the player looks one swipe less far, down to one; when
//     every swipe loses at once it draws one of them;
//   - aided: the game's own aids. It draws uniformly among the swipes the aiming preview shows as not
//     losing at once (the turn ends neither caught, nor trapped, nor out of moves); when the dead-end
//     notice shows (at rest with moves left and no win left within them, waits allowed, as the game's
//     advisor finds), it undoes, and it never again makes, from the position (hero's cell and chaser's
//     cell) it undid to, the swipe it undid there. When every preview-safe swipe from a position has been
//     undone there it undoes once more; at the level start, where the undo changes nothing, it plays on
//     with the preview-safe swipes (any swipe when none is). A game that comes to an action the checker
//     does not predict after an undo ends there and is left out of the share (PlayerResult::unplayed).
//
// A player's rank is the weakest, in the order random < 1-look < 2-look < 3-look < aided < 4-look, that
// wins at least half its games, and `none` when none of them does.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/levelcheck/Figures.h"

namespace game::levelcheck {

enum class PlayerKind : uint8_t { random, look1, look2, look3, aided, look4 };
inline constexpr std::array<PlayerKind, 6> kPlayerKinds{PlayerKind::random, PlayerKind::look1, PlayerKind::look2,
                                                        PlayerKind::look3,  PlayerKind::aided, PlayerKind::look4};
inline constexpr int kRankNone = static_cast<int>(kPlayerKinds.size());  // no player wins half its games
std::string_view PlayerName(PlayerKind kind);  // "random", "1-look", "2-look", "3-look", "aided", "4-look"
std::string_view RankName(int rank);           // a player's name, or "none"
int Horizon(PlayerKind kind);                  // swipes looked ahead (0 for random and aided)

// One action of a played game: a swipe (its SwipeDirection value) or the undo.
enum class PlayerAction : uint8_t { forward = 0, left = 1, backward = 2, right = 3, undo = 4 };
std::string PlayerActionsText(const std::vector<PlayerAction>& actions);  // "forward undo right …"

struct PlayedGame {
  std::vector<PlayerAction> actions;  // the counted swipes and undos, in order
  TurnEnd end = TurnEnd::outOfMoves;  // won, trap, caught or outOfMoves
};

struct PlayerResult {
  PlayerKind kind = PlayerKind::random;
  int games = 0;  // games played to their end
  int wins = 0;
  // Aided games cut short before an action the checker does not predict — an undo after which the chaser
  // walks on, or a swipe the move history flags as taken for an undo's repositioning contact (which the
  // game no longer does): they are kept up to there, with the end `rest`, and left out of the share.
  int unplayed = 0;
  double Share() const { return games ? static_cast<double>(wins) / games : 0; }
  std::vector<PlayedGame> played;  // every game, when asked for
};

// The lookahead players' choices on one level's graph, worked out once per position.
class Lookahead {
 public:
  explicit Lookahead(StateGraph& graph) : graph_(graph) {}
  // The swipes a player looking `horizon` swipes ahead may make from `node` with `moves` left (bits by
  // SwipeDirection value): the best of those that do not lose within the horizon, with the fallbacks
  // above. Never empty.
  uint8_t Choices(int32_t node, int moves, int horizon);

 private:
  static constexpr int kLoses = 1 << 28;
  // The nearest to the exit a line of `depth` more swipes from `node` with `moves` left can end, or
  // kLoses when every such line loses.
  int Best(int32_t node, int moves, int depth);
  uint8_t ChoicesAt(int32_t node, int moves, int horizon);
  StateGraph& graph_;
  std::unordered_map<uint64_t, int> best_;
  std::unordered_map<uint64_t, uint8_t> choices_;
};

// Whether a win remains from a position with its moves left, waits allowed: what the game's dead-end
// notice asks its advisor (ui/PlayAdvisor.h) after every turn. From the exploration where it tells, else
// by a search of the graph, remembered per node.
class WinsLeft {
 public:
  explicit WinsLeft(Exploration& exploration) : e_(exploration) {}
  bool Within(int32_t node, int moves);

 private:
  Exploration& e_;
  std::unordered_map<int32_t, int> fewest_;  // the fewest swipes to a win, when found
  std::unordered_map<int32_t, int> beyond_;  // no win within this many
};

struct PlayersOptions {
  int games = 200;         // per player
  uint32_t seed = 1;       // game g of player p draws from (seed, p, g): the same games on every board
  bool keepGames = false;  // keep every game's actions (for the replay in the game)
  bool aided = true;       // PlayAll: play the aided player too (its share stays 0 when not)
};

// Plays `options.games` games of `kind` on the level explored as `exploration` with `budget` moves.
PlayerResult PlayGames(Exploration& exploration, Lookahead& lookahead, PlayerKind kind, int budget,
                       const PlayersOptions& options);

// Every player's share of wins, in the order of kPlayerKinds, and the rank they give.
struct PlayerShares {
  std::array<double, kPlayerKinds.size()> share{};
  int Rank() const;
  double Of(PlayerKind kind) const { return share[static_cast<size_t>(kind)]; }
};
// A share of wins as the figures print it: to a tenth of a percent, "49.5%", "100%".
std::string ShareText(double share);

// A uniform pick in [0, count) from one or more words of `rng` (count 1 to 2^31 - 1), by the nearly
// divisionless method: the word times count, whose high half is the pick, drawn again while its low half
// falls in the few values that would favour some picks. The players draw with it rather than with
// std::uniform_int_distribution, whose numbers differ between standard libraries (the browser build's is
// another), so the players' figures are the same in every build; it gives what libstdc++'s distribution
// gives for std::mt19937, with which the figures were first measured.
int UniformPick(std::mt19937& rng, int count);

PlayerShares PlayAll(Exploration& exploration, int budget, const PlayersOptions& options,
                     std::vector<PlayerResult>* results = nullptr);

}  // namespace game::levelcheck
