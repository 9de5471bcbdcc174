// RescueOffer: the card that says what an advert buys before the freeze, slow or solution rescue shows
// one: a title, one line ("Watch an advert to freeze Morvath for 30 s"), WATCH and NO THANKS. WATCH closes
// the card and makes the rescue's request (UIManager::ShowRadToFreezeEnemy, SowRadToSlowEnemy or
// ShowLevelSolutions), which then goes down the advert kinds as it always does; NO THANKS closes it and
// nothing is spent.
//
// ShowRescueRefusal replaces the card's line with a message of its own and withholds WATCH, leaving one
// button that closes the card: the place to say that a rescue would not help (a check run before the
// advert), or why it cannot be had. Show puts the card back to its question.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class UIManager;

enum class RescueKind { freeze, slow, solution };

class RescueOffer : public engine::Component {
 public:
  // The card's screen (its dim), title, line, WATCH button and the button that closes it.
  engine::Ref<engine::GameObject> screen;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> question;
  engine::Ref<engine::GameObject> watchButton;
  engine::Ref<engine::Text> closeCaption;
  engine::Ref<UIManager> UiManager;

  RescueOffer();

  // The title and the line for each rescue.
  static std::string TitleOf(RescueKind kind);
  static std::string QuestionOf(RescueKind kind);

  // Opens the card asking about `kind`.
  void Show(RescueKind kind);
  // The card's line becomes `text`, WATCH is withheld and the other button reads OK.
  void ShowRescueRefusal(const std::string& text);
  // WATCH: the card closes and the rescue's request runs.
  void Watch();
  // NO THANKS (or OK): the card closes.
  void Close();

  bool shown() const { return screen && screen->activeInHierarchy(); }
  RescueKind kind() const { return kind_; }
  // Whether the card now says a refusal instead of its question.
  bool refused() const { return refused_; }

 private:
  RescueKind kind_ = RescueKind::freeze;
  bool refused_ = false;
};

}  // namespace game
