// How two copies of the preferences become one: the stored copy (what another copy of the game, another
// browser tab or an earlier run wrote) and this copy's own. The preference store runs it on every save,
// under the data folder's lock on the desktop and on the browser's `storage` event, so nothing either
// copy earned or set is lost to the other.
//
// Each key has a policy (declared by the game, one table: core/PreferenceManager.h):
// - rises: the larger value wins (an unlocked level, a flag that goes from 0 to 1, the stars);
// - fewest: the smaller value above 0 wins, 0 meaning "none yet" (a level's best result in swipes);
// - lastSet: the value set last wins, whichever it is (a switch the player turns both ways). "Last" is
//   decided by the key's change number, kept under ChangeNumberKey(key): a save that carries a value set
//   here gives it the stored change number plus one, taken under the lock, so the newer setting always
//   has the higher number. Files written before change numbers existed lack them; a missing one counts
//   as 0, and on equal numbers the stored copy wins.
// A key with no policy (not one of the game's: written by a newer version, say) keeps the stored value
// unless this copy set it since its last save.
//
// Values are also checked where they come in: each policy carries the range of sound values, and
// SoundValue brings anything outside it to the nearest sound value.
//
// A value is a 32-bit integer, or, for a key whose rule says so (PreferenceKind::text), a UTF-8 text: the
// attempt in play that the game keeps for a reload. A text key's policy is lastSet; its range is the
// text's length in bytes.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// An integer, or the text of a text key.
using PreferenceValue = std::variant<int, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;
using PreferenceKeySet = std::set<std::string, std::less<>>;

enum class MergePolicy { rises, fewest, lastSet };

std::string_view MergePolicyName(MergePolicy policy);  // "rises", "fewest", "last set"

enum class PreferenceKind { integer, text };

struct PreferenceRule {
  MergePolicy policy = MergePolicy::lastSet;
  // The sound values. For fewest, 0 ("none yet") is sound as well. For a text: its length in bytes.
  int lowest = INT_MIN;
  int highest = INT_MAX;
  PreferenceKind kind = PreferenceKind::integer;
};

// The rule of a key, or nothing for a key the game does not know.
using PreferenceRules = std::function<std::optional<PreferenceRule>(std::string_view key)>;

// Where a lastSet key keeps its change number: "<key>.change".
std::string ChangeNumberKey(std::string_view key);

// The rule `rules` gives `key`, or, for the change number of a lastSet key, rises from 0.
std::optional<PreferenceRule> RuleFor(const PreferenceRules& rules, std::string_view key);

// `value` if it is sound under `rule`, else the nearest sound value (for fewest: below 0 is "none").
int SoundValue(const PreferenceRule& rule, int value);
// Whether `value` is of the kind `rule` asks for and, for a text, of a length within its range. (A value
// of the other kind, or a text out of range, has no nearest sound value: the key's default applies.)
bool SoundKind(const PreferenceRule& rule, const PreferenceValue& value);

// The merge of the stored copy and this copy (`mine`), by the policies above; `setHere` are the keys this
// copy set since its last save (a key with no policy then keeps this copy's value). The change numbers of
// this copy's new settings must already be stamped (StampChanges).
PreferenceMap MergePreferences(const PreferenceMap& stored, const PreferenceMap& mine, const PreferenceKeySet& setHere,
                               const PreferenceRules& rules);

// Gives each lastSet key of `setHere` the change number max(stored, mine) + 1 in `mine`.
void StampChanges(const PreferenceMap& stored, PreferenceMap& mine, const PreferenceKeySet& setHere,
                  const PreferenceRules& rules);

}  // namespace engine
