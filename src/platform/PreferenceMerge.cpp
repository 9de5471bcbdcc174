/*
 * Joins two preference maps key by key, starting from the stored one and letting this copy's
 * values replace entries where the key's rule allows. For lastSet keys the choice rests on change
 * numbers held as ordinary entries beside the values: StampChanges raises them in this copy's map
 * first, then MergePreferences compares them. RuleFor makes those entries rise, so the larger
 * number survives the merge.
 */
#include "platform/PreferenceMerge.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kChangeSuffix = ".change";

// A change number: an integer (a text where one belongs counts as none).
int ValueOr(const PreferenceMap& map, std::string_view key, int fallback) {
  const auto it = map.find(key);
  const int* number = it == map.end() ? nullptr : std::get_if<int>(&it->second);
  return number ? *number : fallback;
}

}  // namespace

std::string_view MergePolicyName(MergePolicy policy) {
  switch (policy) {
    case MergePolicy::rises: return "rises";
    case MergePolicy::fewest: return "fewest";
    case MergePolicy::lastSet: return "last set";
  }
  return "?";
}

std::string ChangeNumberKey(std::string_view key) { return std::string(key) + std::string(kChangeSuffix); }

std::optional<PreferenceRule> RuleFor(const PreferenceRules& rules, std::string_view key) {
  if (!rules) return std::nullopt;
  if (std::optional<PreferenceRule> rule = rules(key)) return rule;
  if (key.size() > kChangeSuffix.size() && key.ends_with(kChangeSuffix)) {
    const std::optional<PreferenceRule> base = rules(key.substr(0, key.size() - kChangeSuffix.size()));
    // Only a lastSet base key lends its suffix this meaning; an explicit rule for the full key has
    // already won above.
    if (base && base->policy == MergePolicy::lastSet) return PreferenceRule{MergePolicy::rises, 0, INT_MAX};
  }
  return std::nullopt;
}

int SoundValue(const PreferenceRule& rule, int value) {
  // Returns before the clamp, which with a lowest of 1 would turn "none yet" into a best result of
  // 1.
  if (rule.policy == MergePolicy::fewest && value <= 0) return 0;
  return std::clamp(value, rule.lowest, rule.highest);
}

bool SoundKind(const PreferenceRule& rule, const PreferenceValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if ((rule.kind == PreferenceKind::text) != (text != nullptr)) return false;
  if (!text) return true;
  const auto length = static_cast<long long>(text->size());
  return length >= rule.lowest && length <= rule.highest;
}

void StampChanges(const PreferenceMap& stored, PreferenceMap& mine, const PreferenceKeySet& setHere,
                  const PreferenceRules& rules) {
  for (const std::string& key : setHere) {
    const std::optional<PreferenceRule> rule = RuleFor(rules, key);
    if (!rule || rule->policy != MergePolicy::lastSet || mine.find(key) == mine.end()) continue;
    const std::string change = ChangeNumberKey(key);
    const int newest = std::max(ValueOr(stored, change, 0), ValueOr(mine, change, 0));
    // With 4 stored and 2 here the new number is 5, which beats 4 in the merge. At INT_MAX it
    // stays put, since adding one would overflow.
    mine[change] = newest == INT_MAX ? INT_MAX : newest + 1;
  }
}

PreferenceMap MergePreferences(const PreferenceMap& stored, const PreferenceMap& mine, const PreferenceKeySet& setHere,
                               const PreferenceRules& rules) {
  // Keys found only in the stored copy stay, so a key missing from `mine` does not delete it.
  PreferenceMap merged = stored;
  for (const auto& [key, value] : mine) {
    auto it = merged.find(key);
    if (it == merged.end()) {
      merged.emplace(key, value);
      continue;
    }
    const std::optional<PreferenceRule> rule = RuleFor(rules, key);
    if (!rule) {
      if (setHere.count(key) != 0) it->second = value;
      continue;
    }
    // Numbers rise or fall only against numbers: a value of the wrong kind (checked away where values come
    // in) gives way to a number.
    const int* storedNumber = std::get_if<int>(&it->second);
    const int* myNumber = std::get_if<int>(&value);
    if (rule->policy != MergePolicy::lastSet && (!storedNumber || !myNumber)) {
      if (myNumber) it->second = value;
      continue;
    }
    switch (rule->policy) {
      case MergePolicy::rises: it->second = std::max(*storedNumber, *myNumber); break;
      case MergePolicy::fewest:
        // Stored 0 and 7 here gives 7; stored 5 and 7 here keeps 5; 0 here changes nothing.
        if (*myNumber > 0 && (*storedNumber <= 0 || *myNumber < *storedNumber)) it->second = value;
        break;
      case MergePolicy::lastSet: {
        const std::string change = ChangeNumberKey(key);
        // Reads the numbers from the two inputs, not from `merged`, so the result does not depend
        // on whether the change number's own entry was merged already.
        if (ValueOr(mine, change, 0) > ValueOr(stored, change, 0)) it->second = value;
        break;
      }
    }
  }
  return merged;
}

}  // namespace engine
