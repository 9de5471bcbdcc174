// The interface's look: one palette, three button styles, cards, icons and the advert mark, shared by
// every scene so that a screen is put together from the same few parts.
//
// Buttons are rounded faces raised on a darker edge that sink when pressed (Image::depth, drawn by the
// renderer while a pointer holds the button):
//   primary   — amber with dark words: the one choice a screen leads to (PLAY, NEXT, RETRY, REVIVE, WATCH,
//               RESUME, OK); keyboard Enter presses it when nothing has the focus;
//   secondary — indigo with white words: every other choice;
//   quiet     — slate with white words: the way out of an offer (NO THANKS, BACK, CANCEL).
// A button may carry an icon: alone in the middle (no caption), above a short caption on a squarish
// button (the HUD's row), or left of the caption on a wide one. The caption, when there is one, is always
// the button's first child ("<name> Label"), the icon "<name> Icon".
//
// Cards are the panels screens are built on: a rounded face with a lighter rim and a soft shadow, laid on
// a full-screen dim that catches every press behind it. A card's title is amber.
//
// Sizes: every tap target is at least kMinTapSize canvas units on both sides — 44 CSS pixels on the
// narrowest phones the game is played on (360 × 740 upright or on its side, where a canvas unit is a third
// of a pixel) — and texts are at least kMinTextSize (12 CSS pixels there).
//
// Contrast: every text colour here is at least 4.5 : 1 against what it is drawn on (the values are noted).
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game::authoring {

// --- palette
inline constexpr engine::Color kInk{0.07f, 0.06f, 0.14f, 1};           // dark words on amber, 11 : 1
inline constexpr engine::Color kPrimaryFace{1.0f, 0.76f, 0.2f, 1};     // amber
inline constexpr engine::Color kSecondaryFace{0.23f, 0.3f, 0.56f, 1};  // indigo, white on it 8 : 1
inline constexpr engine::Color kQuietFace{0.2f, 0.22f, 0.3f, 1};       // slate, white on it 13 : 1
inline constexpr engine::Color kCardFace{0.1f, 0.12f, 0.23f, 1};       // white on it 16 : 1, amber 10 : 1
inline constexpr engine::Color kCardRim{0.33f, 0.4f, 0.7f, 1};
inline constexpr engine::Color kTitleColor{1.0f, 0.8f, 0.32f, 1};      // titles on cards
inline constexpr engine::Color kSoftText{0.8f, 0.84f, 0.96f, 1};       // second lines on cards, 11 : 1
inline constexpr engine::Color kDimColor{0.01f, 0.01f, 0.05f, 0.74f};  // behind a card
inline constexpr engine::Color kBadgeFace{1.0f, 0.76f, 0.2f, 1};       // the advert mark, dark icon on it

inline constexpr float kMinTapSize = 136;

// Draw order among a canvas's children (Widget::sortOrder): card screens over the HUD and the menu, the
// no-advert notice over an open offer, the rate-us popup over the complete screen, loading covers over
// everything.
inline constexpr int kCardScreenOrder = 50;
inline constexpr int kNoticeOrder = 60;
inline constexpr int kPopupOrder = 70;
inline constexpr int kCoverOrder = 100;
inline constexpr int kMinTextSize = 38;

enum class Look { primary, secondary, quiet };

// The face colour of a look.
engine::Color FaceOf(Look look);

// A styled button under `parent`: a face of `size` at `anchor` (+ `offset`), its caption (may be empty)
// and its icon sprite (may be empty). `fontSize` 0 picks one from the button's height.
engine::Button* StyledButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                             const std::string& icon, Look look, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 offset = {0, 0}, std::function<void()> onClick = {}, int fontSize = 0);
// The same, bound to one registered operation of `target` by name.
engine::Button* OperationButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                const std::string& icon, Look look, engine::Vec2 anchor, engine::Vec2 size,
                                engine::Component* target, const char* operation, engine::Vec2 offset = {0, 0});
// A button's caption and icon, or null.
engine::Text* CaptionOf(engine::Button* button);
engine::Image* IconOf(engine::Button* button);

// An image of an icon sprite that catches no pointer.
engine::Image* IconImage(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 offset = {0, 0}, engine::Color color = engine::Color::White());

// A card of `size` centred on `anchor` (+ `offset`) of `parent`: face, rim and shadow.
engine::GameObject* Card(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                         engine::Vec2 offset = {0, 0});
// An amber title across the top of a card.
engine::Text* CardTitle(engine::GameObject* card, const std::string& name, const std::string& text, int fontSize = 72);
// A line of words on a card, `lines` high, its top `top` canvas units below the card's top edge.
engine::Text* CardText(engine::GameObject* card, const std::string& name, const std::string& text, float top, float height,
                       int fontSize = 46);
// A hidden full-screen dim (it catches every press) holding a card of `cardSize` in its middle; answers
// the card. The dim is `name`, the card `name` + " Card".
engine::GameObject* CardScreen(engine::GameObject* parent, const std::string& name, engine::Vec2 cardSize,
                               engine::GameObject** screen = nullptr);

// Marks a button as costing an advert: a small amber badge with the advert icon at its top right corner,
// named "<button> Advert".
engine::GameObject* AdvertBadge(engine::Button* button);

}  // namespace game::authoring
