/*
 * Turns one play of a level into a replay and a score. Awake settles the seed; Start sets the
 * level, the board's fingerprint and the step that events are counted from. NoteSwipe and Note
 * then append events and CountSwipe counts, until LevelWon sets won_, which closes all three, so a
 * swipe must be counted before LevelWon to be in the score. LevelWon fills the result lines itself
 * or hands over to DailyWon, and ShareReplay copies a text built from the same fields.
 */
#include "ui/AttemptRecorder.h"

#include "daily/DailyResults.h"
#include "daily/DailySession.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/Constants.h"
#include "gameplay/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/PlayerController.h"
#include "ui/ReplayPlayer.h"

namespace game {

namespace {

// "★★☆": filled stars for those earned, hollow ones up to three.
std::string StarLine(int stars) {
  std::string line;
  // Three signs come out whatever the count: 0 gives three hollow ones, 3 or more three filled.
  for (int k = 0; k < 3; ++k) line += k < stars ? "\xE2\x98\x85" : "\xE2\x98\x86";
  return line;
}

// The replay's swipe kinds have the directions' own numbers.
std::optional<ReplayEventKind> SwipeKind(const std::string& direction) {
  const std::optional<SwipeDirection> d = ParseSwipeDirection(direction);
  if (!d) return std::nullopt;
  // A text that names no direction has left by now. The cast rests on both enums keeping the same
  // numbers; renumbering one alone would put wrong swipes into replays.
  return static_cast<ReplayEventKind>(static_cast<int>(*d));
}

}  // namespace

int AttemptRecorder::StarsFor(int swipes, std::optional<int> par) {
  if (!par) return 1;
  // With par 5: 5 swipes or fewer give 3 stars, 6 and 7 give 2, and 8 or more give 1.
  if (swipes <= *par) return 3;
  if (swipes <= *par + 2) return 2;
  return 1;
}

AttemptRecorder* AttemptRecorder::Find() { return engine::FindObjectOfType<AttemptRecorder>(); }

AttemptRecorder::AttemptRecorder() {
  RegisterMethod("ShareReplay", [this] { ShareReplay(); });
}

void AttemptRecorder::Awake() {
  // The replay player wakes first (the scene creates it first) and has taken its replay by now.
  const ReplayPlayer* player = ReplayPlayer::Playing();
  playingBack_ = player != nullptr;
  replay_.seed = playingBack_ ? player->replay()->seed : engine::Random::Stream().NextWord();
  // Restarting the stream even for a fresh attempt makes the recorded word enough to repeat the
  // draws that follow. Draws made before this line are not covered by it.
  engine::Random::Stream().Seed(replay_.seed);
  // A first origin for Step(), in case something asks between Awake and Start; Start replaces it.
  startStep_ = engine::Time::fixedStepCount();
}

void AttemptRecorder::Start() {
  startStep_ = engine::Time::fixedStepCount();
  replay_.level = Constants::CURRENT_LEVEL;
  // Without a built level there is nothing to fingerprint, and the replay's board field keeps its
  // initial value.
  if (spawner && spawner->level()) replay_.board = ReplayCode::BoardFingerprint(*spawner->level());
  if (parText) parText->SetText(par() ? "PAR " + std::to_string(*par()) : "");
}

std::optional<int> AttemptRecorder::par() const {
  if (!spawner) return std::nullopt;
  return spawner->levelData.par;
}

uint32_t AttemptRecorder::Step() const {
  const uint64_t now = engine::Time::fixedStepCount();
  // Before or at the start step the answer is 0. The difference is capped in 64 bits before it is
  // narrowed, so a very long attempt stays at the largest step instead of wrapping to a small one.
  // Started at 1200 and now at 1260, the step is 60.
  return now > startStep_ ? static_cast<uint32_t>(std::min<uint64_t>(now - startStep_, UINT32_MAX)) : 0u;
}

void AttemptRecorder::NoteSwipe(const std::string& direction) {
  if (playingBack_ || won_) return;
  if (auto kind = SwipeKind(direction)) replay_.events.push_back({*kind, Step()});
}

void AttemptRecorder::CountSwipe() {
  // Counts during playback too, unlike the two note methods, because LevelWon shows the swipes and
  // stars of a watched replay as well.
  if (!won_) ++swipes_;
}

void AttemptRecorder::Note(ReplayEventKind kind, float delay) {
  if (playingBack_ || won_) return;
  // The delay is turned into fixed steps and added, so the event carries the step it takes effect
  // at. The list keeps the order of the calls: an event with a delay can stand before one with a
  // smaller step.
  replay_.events.push_back({kind, Step() + static_cast<uint32_t>(engine::Time::StepsOf(delay))});
}

std::optional<std::string> AttemptRecorder::Code() const {
  if (playingBack_) {
    // During playback no events are added to replay_, so the code has to come from the replay
    // being watched.
    if (const ReplayPlayer* player = ReplayPlayer::Playing()) return ReplayCode::Encode(*player->replay());
  }
  return ReplayCode::Encode(replay_);
}

void AttemptRecorder::LevelWon() {
  // A second call changes nothing, so one attempt is scored and stored once.
  if (won_) return;
  won_ = true;
  stars_ = StarsFor(swipes_, par());
  if (DailySession::Active()) {
    DailyWon();
    return;
  }
  if (!playingBack_) {
    // Stored before GetLevelBest is read below, so the best on the result line already takes this
    // win into account.
    const bool better = PreferenceManager::RecordLevelResult(Constants::CURRENT_LEVEL, swipes_, stars_);
    engine::Log::Info("level " + std::to_string(Constants::CURRENT_LEVEL) + " won in " + std::to_string(swipes_) +
                      " swipes (par " + (par() ? std::to_string(*par()) : std::string("unknown")) + "): " +
                      std::to_string(stars_) + " stars" + (better ? ", a new best" : ""));
  }
  if (starsText) starsText->SetText(StarLine(stars_));
  if (resultText) {
    std::string line = std::to_string(swipes_) + (swipes_ == 1 ? " swipe" : " swipes");
    line += par() ? " \xC2\xB7 par " + std::to_string(*par()) : std::string();
    const int best = PreferenceManager::GetLevelBest(Constants::CURRENT_LEVEL);
    // A best of 0 or less counts as none stored. The line then reads, for example, "7 swipes · par
    // 5 · best 6".
    if (best > 0 && !playingBack_) line += " \xC2\xB7 best " + std::to_string(best);
    resultText->SetText(line);
  }
  if (shareButton) shareButton->SetActive(Code().has_value());
}

namespace {
void SetTextOf(const char* name, const char* text) {
  // A missing object, or one without a Text, is passed over silently.
  if (engine::GameObject* obj = engine::FindObjectByName(name, true))
    if (auto* t = obj->GetComponent<engine::Text>()) t->SetText(text);
}
}  // namespace

void AttemptRecorder::DailyWon() {
  // LevelWon calls this only when DailySession::Active() holds; Info() is dereferenced on that
  // condition.
  const DailyBoardInfo& info = *DailySession::Info();
  // The check's own replay keeps nothing; the player's win is the day's result.
  if (DailySession::State() != DailyState::ready) return;
  const bool better = DailyResults::Record(info.day, swipes_);
  const int best = DailyResults::Best(info.day, info.day);
  const int streak = DailyResults::Streak(info.day);
  // One buffer serves the log line, the card and the title in turn; snprintf cuts a longer text to
  // 199 bytes and the terminator.
  char text[200];
  std::snprintf(text, sizeof text, "daily #%d won in %d swipes (par %d): %d stars%s, streak %d", info.day, swipes_,
                info.board.par, stars_, better ? ", a new best" : "", streak);
  engine::Log::Info(text);
  if (starsText) starsText->SetText(StarLine(stars_));
  // The day's card: the day, the swipes against par, the best and the streak.
  std::snprintf(text, sizeof text, "%d swipes \xC2\xB7 par %d \xC2\xB7 best %d \xC2\xB7 streak %d", swipes_, info.board.par,
                best, streak);
  if (resultText) resultText->SetText(text);
  if (shareButton) shareButton->SetActive(true);
  // The complete screen as the day's card: its title, SHARE for the result, and no next level.
  std::snprintf(text, sizeof text, "DAILY #%d", info.day);
  SetTextOf("Level Complete Title", text);
  SetTextOf("Share Replay Label", "SHARE");
  if (engine::GameObject* next = engine::FindObjectByName("Complete Next", true)) next->SetActive(false);
}

std::string AttemptRecorder::DailyShareText() const {
  const DailyBoardInfo* info = DailySession::Info();
  if (!info || !won_) return {};
  return DailyResults::ShareText(info->day, swipes_, info->board.par);
}

void AttemptRecorder::ShareReplay() {
  if (DailySession::Active()) {
    // The daily board's share names no direction: the result and a line of squares.
    const std::string text = DailyShareText();
    if (text.empty()) return;
    engine::Application::SetClipboardText(text);
    engine::Log::Info("daily result copied: " + text);
    // The squares are for the message it is pasted into; the interface font has no such characters.
    if (shareNotice) shareNotice->SetText("Copied: " + text.substr(0, text.find('\n')));
    return;
  }
  const std::optional<std::string> code = Code();
  // On this path the clipboard is left as it was; only the notice changes.
  if (!code) {
    if (shareNotice) shareNotice->SetText("This attempt is too long to share as a replay.");
    return;
  }
  engine::Application::SetClipboardText(*code);
  engine::Log::Info("replay code copied: " + *code);
  if (shareNotice) shareNotice->SetText("Copied: " + *code);
}

}  // namespace game
