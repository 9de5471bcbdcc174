// Layout of the rescue offers: cards on a dim, each with its title, why the attempt was lost, what the
// advert buys, and its buttons at the bottom — the advert's (amber, with the advert mark) above the way
// out. Buttons reach the controller by operation name, as every panel button of the scene does.
#include "scenes/RescueAuthoring.h"

#include "platform/Math.h"
#include "scenes/InterfaceAuthoring.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/SceneAuthoring.h"
#include "ui/RescueOffer.h"
#include "ui/RevivePanel.h"
#include "ui/StaminaPanel.h"
#include "ui/UIManager.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCardSize{880, 1000};
constexpr Vec2 kWatchSize{600, 160};
constexpr Vec2 kOutSize{600, 136};
constexpr float kWatchRise = 290;  // the advert's button above the card's bottom edge
constexpr float kOutRise = 120;

}  // namespace

RescueOffers AuthorRescueOffers(GameObject* canvas, UIManager* ui) {
  RescueOffers offers;

  // The revive offer: why, what the advert buys, the seconds left draining round their ring; revive for an
  // advert, or give up.
  GameObject* revive = nullptr;
  GameObject* reviveCard = CardScreen(canvas, "Revive Offer", kCardSize, &revive);
  CardTitle(reviveCard, "Revive Offer Title", "REVIVE?", 80);
  ui->reviveReason = ReasonLabel(reviveCard, "Revive Reason");
  CardText(reviveCard, "Revive Offer Text", "Watch an advert to play on from your last move, with 2 more moves", 282, 110,
           42)
      ->color = kSoftText;
  GameObject* ring = Panel(reviveCard, "Revive Countdown Ring", {0.5f, 0}, {190, 190}, {0, 500});
  auto* ringImage = ring->AddComponent<engine::Image>(kTitleColor, "ring");
  ringImage->fillMethod = engine::ImageFill::Radial;
  ringImage->pointerTarget = false;
  engine::Text* reviveCount = Label(ring, "Revive Countdown", "5", {0.5f, 0.5f}, {180, 160}, 96);
  AdvertBadge(OperationButton(reviveCard, "Revive Button", "REVIVE", "iconRestart", Look::primary, {0.5f, 0}, kWatchSize, ui,
                              "ShowRadToRevive", {0, kWatchRise}));
  OperationButton(reviveCard, "Revive Cancel Button", "NO THANKS", "", Look::quiet, {0.5f, 0}, kOutSize, ui,
                  "OnReviveScreenCancelBtnPressed", {0, kOutRise});
  auto* revivePanel = revive->AddComponent<RevivePanel>();
  revivePanel->countDown = reviveCount;
  revivePanel->ring = ringImage;
  ui->reviveScreen = revive;
  offers.reviveOffer = revive;

  // The extra-moves offer: how many moves an advert adds, or (with no advert to watch) that the way on
  // is to start again; watch or retry, or give up.
  GameObject* stamina = nullptr;
  GameObject* staminaCard = CardScreen(canvas, "Extra Moves Offer", kCardSize, &stamina);
  engine::Text* staminaTitle = CardTitle(staminaCard, "Extra Moves Offer Title", "MORE MOVES?", 80);
  ui->staminaReason = ReasonLabel(staminaCard, "Extra Moves Reason");
  ui->movesToAdd = Label(staminaCard, "Moves To Add", "", {0.5f, 0}, {300, 130}, 110, {0, 640});
  ui->movesToAdd->color = kTitleColor;
  ui->movesToAddCaption = Label(staminaCard, "Moves To Add Caption", "extra moves", {0.5f, 0}, {700, 70}, 46, {0, 550});
  engine::Text* watchLine =
      Label(staminaCard, "Extra Moves Watch Text", "for watching an advert", {0.5f, 0}, {760, 60}, kMinTextSize, {0, 485});
  watchLine->color = kSoftText;
  engine::Text* retryLine = Label(staminaCard, "Extra Moves Retry Text",
                                  "No advert to watch right now. RETRY starts the level again.", {0.5f, 0}, {760, 200}, 46,
                                  {0, 560});
  engine::Button* watch = OperationButton(staminaCard, "Watch Video Button", "WATCH AD", "iconAdvert", Look::primary,
                                          {0.5f, 0}, kWatchSize, ui, "WatchRadToIncreaseStamina", {0, kWatchRise});
  auto* staminaPanel = stamina->AddComponent<StaminaPanel>();
  engine::Button* retry = OperationButton(staminaCard, "Retry Button", "RETRY", "iconRestart", Look::primary, {0.5f, 0},
                                          kWatchSize, staminaPanel, "RetryLevelEvent", {0, kWatchRise});
  OperationButton(staminaCard, "Extra Moves Cancel Button", "NO THANKS", "", Look::quiet, {0.5f, 0}, kOutSize, ui,
                  "OnStaminaScreenCancelBtnPressed", {0, kOutRise});
  staminaPanel->watchVideoBtn = watch->gameObject();
  staminaPanel->retryBtn = retry->gameObject();
  staminaPanel->title = staminaTitle;
  staminaPanel->advertParts = {engine::Ref<GameObject>(ui->movesToAdd->gameObject()),
                               engine::Ref<GameObject>(ui->movesToAddCaption->gameObject()),
                               engine::Ref<GameObject>(watchLine->gameObject())};
  staminaPanel->retryParts = {engine::Ref<GameObject>(retryLine->gameObject())};
  ui->StaminaOffer = stamina;
  offers.extraMovesOffer = stamina;

  // The card before the freeze, slow and solution adverts.
  GameObject* rescue = nullptr;
  GameObject* rescueCard = CardScreen(canvas, "Rescue Offer", {880, 760}, &rescue);
  auto* rescueOffer = rescue->AddComponent<RescueOffer>();
  rescueOffer->screen = rescue;
  rescueOffer->UiManager = ui;
  rescueOffer->title = CardTitle(rescueCard, "Rescue Offer Title", "", 72);
  rescueOffer->question = CardText(rescueCard, "Rescue Offer Text", "", 170, 220, 48);
  engine::Button* rescueWatch = OperationButton(rescueCard, "Rescue Offer Watch", "WATCH", "iconAdvert", Look::primary,
                                                {0.5f, 0}, kWatchSize, rescueOffer, "Watch", {0, kWatchRise});
  rescueOffer->watchButton = rescueWatch->gameObject();
  engine::Button* rescueClose = OperationButton(rescueCard, "Rescue Offer Close", "NO THANKS", "", Look::quiet, {0.5f, 0},
                                                kOutSize, rescueOffer, "Close", {0, kOutRise});
  rescueOffer->closeCaption = CaptionOf(rescueClose);
  ui->rescueOffer = rescueOffer;
  offers.rescueOffer = rescue;

  // The notice: in the band above the board (upright) or in the right column (landscape), never on the
  // board; over an open offer's dim.
  GameObject* notice =
      Panel(canvas, "No Ad Available", {0.5f, 1}, {1000, 124}, {0, -kTopBarHeight - 86}, Color{0.16f, 0.06f, 0.06f, 0.94f});
  auto* plate = notice->GetComponent<engine::Image>();
  plate->sprite = "panel";
  plate->border = 30;
  plate->pointerTarget = false;
  if (OrientationLayout* layout = HudLayout(canvas))
    layout->Place(notice, At({1, 1}, {kSideColumn - 40, 260}, {-kSideColumn / 2, -330}));
  engine::Text* noticeText =
      Label(notice, "No Ad Available Text", "No video available right now. Try again later.", {0.5f, 0.5f}, {0, 0}, 42);
  noticeText->gameObject()->GetComponent<engine::Widget>()->Stretch();
  noticeText->gameObject()->GetComponent<engine::Widget>()->size = {-36, -12};
  ui->noAdAvailableText = noticeText;
  notice->GetComponent<engine::Widget>()->sortOrder = kNoticeOrder;
  notice->SetActive(false);
  ui->noAdAvailable = notice;
  offers.noAdNotice = notice;
  return offers;
}

}  // namespace game::authoring
