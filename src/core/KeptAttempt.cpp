/*
 * Turns an attempt into three words of text and back, and decides what such a text still allows.
 * Judging goes from text to level to replay: the words are read, the level is loaded, the code is
 * decoded and held against that level, and the first test to fail ends in Afresh with its reason.
 */
#include "core/KeptAttempt.h"

#include <charconv>
#include <variant>

#include "core/LevelAsset.h"
#include "core/ReplayCheck.h"

namespace game {

namespace {

constexpr std::string_view kNoCode = "-";

// The next word of `text` from `at` (words are parted by one space), moving `at` past it and its space.
std::string_view NextWord(std::string_view text, size_t& at) {
  if (at > text.size()) return {};
  const size_t end = std::min(text.find(' ', at), text.size());
  const std::string_view word = text.substr(at, end - at);
  // After the last word this is size + 1, which tells a finished text from one with a trailing
  // space: "6 63 -" ends at 7 with 6 characters, while the same text plus a space ends at 7 of 7
  // and Read refuses it.
  at = end + 1;
  return word;
}

template <class Number>
bool ReadNumber(std::string_view word, Number& out) {
  // Digits only, without leading zeros.
  if (word.empty() || (word.size() > 1 && word.front() == '0') ||
      word.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  // The digit test above keeps out the minus sign that from_chars takes for an int; a number too
  // large for its type fails through ec.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

// No replay is set, so continuable() is false; level 0 leaves nothing to play at all.
ContinueVerdict Afresh(int level, std::string problem) { return {level, std::nullopt, 0, std::move(problem)}; }

}  // namespace

std::string KeptAttempt::Write(const KeptAttempt& attempt) {
  return std::to_string(attempt.level)
      .append(" ")
      .append(std::to_string(attempt.step))
      .append(" ")
      .append(attempt.code ? std::string_view(*attempt.code) : kNoCode);
}

std::optional<KeptAttempt> KeptAttempt::Read(std::string_view text) {
  KeptAttempt attempt;
  size_t at = 0;
  if (!ReadNumber(NextWord(text, at), attempt.level) || !ReadNumber(NextWord(text, at), attempt.step)) return std::nullopt;
  const std::string_view code = NextWord(text, at);
  // A code (its letters, digits and dashes), and nothing after it.
  if (code.empty() || at <= text.size()) return std::nullopt;
  constexpr std::string_view kCodeCharacters = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (code.find_first_not_of(kCodeCharacters) != std::string_view::npos) return std::nullopt;
  if (code != kNoCode) attempt.code = std::string(code);
  return attempt;
}

ContinueVerdict JudgeKeptAttempt(std::string_view text, const std::filesystem::path& levelsDirectory, int totalLevels) {
  const std::optional<KeptAttempt> kept = KeptAttempt::Read(text);
  if (!kept) return Afresh(0, "what was kept of it cannot be read back");
  const int level = kept->level;
  std::string named = "level " + std::to_string(level);
  if (level < 1 || level > totalLevels) return Afresh(0, std::move(named.append(" is not in this game")));
  const LevelLoadResult loaded = LevelAsset::Load(levelsDirectory, level);
  if (!loaded) return Afresh(0, std::move(named.append(" cannot be loaded (").append(loaded.error.Message()).append(")")));
  // Tested only after the level has loaded, so playing afresh is offered just for a level that can
  // be read.
  if (!kept->code) return Afresh(level, "it was too long to keep");

  auto decoded = ReplayCode::Decode(*kept->code);
  const Replay* replay = std::get_if<Replay>(&decoded);
  if (!replay || replay->level != level || !replay->exactSteps) return Afresh(level, "its record is damaged");
  // Compared before the replay is checked, so a redrawn board is reported as a changed level and
  // not as a faulty record.
  if (replay->board != ReplayCode::BoardFingerprint(*loaded.level))
    return Afresh(level, "the level has changed since it was played");
  if (std::optional<ReplayFault> fault = ReplayCheck::FirstFault(*loaded.level, *replay))
    return Afresh(level, std::string("its record holds what cannot happen in play: ")
                             .append(fault->why)
                             .append(" (event ")
                             .append(std::to_string(fault->event + 1))
                             .append(")"));
  // An attempt kept at step 63 may hold an event at step 62, but one at 63 marks it as damaged.
  for (const ReplayEvent& e : replay->events)
    if (e.step >= kept->step) return Afresh(level, "its record is damaged");
  return {level, *replay, kept->step, {}};
}

}  // namespace game
