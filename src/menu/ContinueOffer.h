// ContinueOffer: the main menu's offer to continue the attempt that a reload, or the game's end, broke
// off in the middle of a level (core/KeptAttempt.h).
//
// It is made at the first menu after the game starts (the splash arms it), and at a menu reached because a
// continued attempt had to be given up (ReplaySession::GiveUp). It judges the kept attempt and shows its
// panel, unless none is kept:
// - it can be continued: "You left level 6 in the middle of an attempt. Continue it where you left off?"
//   CONTINUE hands the replay to the gameplay scene (ReplaySession::Continue), which plays it up to where
//   the player left and hands over; NOT NOW forgets it.
// - it cannot, but its level can be played: "Your attempt at level 6 cannot be continued: the level has
//   changed since it was played. Play the level afresh?" PLAY LEVEL 6 forgets it and starts the level, as
//   its button does; NOT NOW forgets it.
// - not even that (an unreadable text, a level this game does not have): "The attempt kept from your last
//   game cannot be continued: level 40 is not in this game." OK forgets it.
// Until the player answers, the attempt stays kept: a game ended on the offer offers it again.
#pragma once

#include <string>

#include "core/KeptAttempt.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class MainMenu;

class ContinueOffer : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> yesButton;
  engine::Ref<engine::Text> yesCaption;
  engine::Ref<engine::Text> noCaption;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<MainMenu> menu;

  // The game has just started: the next menu makes the offer.
  static void OfferAtNextMenu();

  ContinueOffer();

  void Start() override;
  // CONTINUE or PLAY LEVEL N.
  void Accept();
  // NOT NOW or OK.
  void Decline();

  const ContinueVerdict& verdict() const { return verdict_; }

 private:
  void Show(const std::string& words, const std::string& yes, const std::string& no);
  void Close();

  ContinueVerdict verdict_;
};

}  // namespace game
