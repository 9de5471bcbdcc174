// Tests of the interface model: colour mark-up parsing, the button press rules, pointer hit testing
// (topmost by sort order and creation order, faded widgets, shielding panels) and the canvas mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PointerSurface.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "support/EngineFixture.h"

namespace engine {

// Failure messages show runs readably (found by argument-dependent look-up).
[[maybe_unused]] static void PrintTo(const TextRun& r, std::ostream* os) {
  *os << '"' << r.text << '"';
  // The colour is optional: a run without one prints no rgba part, which keeps it apart in a
  // failure message from a run that is explicitly coloured.
  if (r.color) *os << " rgba(" << r.color->r << "," << r.color->g << "," << r.color->b << "," << r.color->a << ")";
  if (r.bold) *os << " bold";
  if (r.italic) *os << " italic";
}

namespace {

// The colour name "green" means the half-bright green of HTML, 128 of 255, not the full green
// channel.
constexpr Color kGreen{0, 128.0f / 255.0f, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Builds an expected run. Italic is fixed to false, so a case that needs it has to fill in a
// TextRun itself.
TextRun Run(std::string text, std::optional<Color> color = std::nullopt, bool bold = false) {
  return TextRun{std::move(text), color, bold, false};
}

struct RichCase {
  // Becomes part of the test name, so it has to be unique in the table and made of letters and
  // digits only.
  const char* name;
  std::string markup;
  std::vector<TextRun> runs;
};

class RichTextTest : public testing::TestWithParam<RichCase> {};

// Checks two functions against one table: the parsed runs must match in text and style, and the
// stripped text must equal the texts of those runs joined together.
TEST_P(RichTextTest, ParsesIntoStyledRuns) {
  const RichCase& c = GetParam();
  EXPECT_EQ(ParseRichText(c.markup), c.runs);
  std::string plain;
  for (const TextRun& r : c.runs) plain += r.text;
  EXPECT_EQ(StripRichText(c.markup), plain);
}

// A tag takes effect only when it is well formed and has its partner; otherwise its characters
// stay in the text. A closing tag pairs with the nearest open one, so in the last case blue
// applies and the red opener is left as text. Neighbouring runs of equal style are merged: an
// empty red span between "a" and "b" gives the single run "ab".
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextTest,
    testing::Values(
        RichCase{"Empty", "", {}},
        RichCase{"Plain", "Moves 12", {Run("Moves 12")}},
        RichCase{"NamedColour", "<color=green>7</color>", {Run("7", kGreen)}},
        RichCase{"NameIsCaseInsensitive", "<COLOR=Red>x</Color>", {Run("x", kRed)}},
        RichCase{"QuotedValue", "<color=\"blue\">x</color>", {Run("x", kBlue)}},
        RichCase{"Hex6", "a<color=#FF0000>b</color>c", {Run("a"), Run("b", kRed), Run("c")}},
        RichCase{"Hex8", "<color=#0000ff80>b</color>", {Run("b", Color{0, 0, 1, 128.0f / 255.0f})}},
        RichCase{"Nested", "<color=red>a<color=blue>b</color>c</color>",
                 {Run("a", kRed), Run("b", kBlue), Run("c", kRed)}},
        RichCase{"BoldInsideColour", "<color=red>a<b>b</b></color>", {Run("a", kRed), Run("b", kRed, true)}},
        RichCase{"EmptyColouredSpan", "a<color=red></color>b", {Run("ab")}},
        RichCase{"UnclosedIsLiteral", "<color=red>7", {Run("<color=red>7")}},
        RichCase{"StrayCloseIsLiteral", "7</color>", {Run("7</color>")}},
        RichCase{"UnknownNameIsLiteral", "<color=mauve>7</color>", {Run("<color=mauve>7</color>")}},
        RichCase{"BadHexIsLiteral", "<color=#12345G>7</color>", {Run("<color=#12345G>7</color>")}},
        RichCase{"ShortHexIsLiteral", "<color=#FFF>7</color>", {Run("<color=#FFF>7</color>")}},
        RichCase{"UnknownTagIsLiteral", "<size=40>7</size>", {Run("<size=40>7</size>")}},
        RichCase{"UnterminatedTag", "a <color=red b", {Run("a <color=red b")}},
        RichCase{"LoneBrackets", "1 < 2 > 0 <>", {Run("1 < 2 > 0 <>")}},
        RichCase{"OneOfTwoOpenersPairs", "<color=red><color=blue>x</color>",
                 {Run("<color=red>"), Run("x", kBlue)}}),
    [](const testing::TestParamInfo<RichCase>& p) { return std::string(p.param.name); });

TEST(TextTest, PlainTextFollowsTheTextAndTheRichTextSwitch) {
  Text t("<color=green>5</color>");
  EXPECT_EQ(t.PlainText(), "5");
  t.SetText("<color=red>0</color> left");
  EXPECT_EQ(t.PlainText(), "0 left");
  // The coloured "0" and the uncoloured " left" form two runs.
  ASSERT_EQ(t.Runs().size(), 2u);
  // The switch is a plain field, set here without another SetText, so PlainText has to take its
  // current value into account instead of returning an earlier result.
  t.richText = false;
  EXPECT_EQ(t.PlainText(), "<color=red>0</color> left");
}

// --- buttons and hit testing

class Recorder : public Component {
 public:
  // Bind looks methods up by name, so the component has to register "OnPlay" before a button can
  // be bound to it.
  Recorder() { RegisterMethod("OnPlay", [this] { ++calls; }); }
  int calls = 0;
};

class UiTest : public testing_support::EngineFixture {
 protected:

  // A button widget at canvas centre `c`, 200 × 100.
  static Button* MakeButton(const std::string& name, Vec2 c, GameObject* parent = nullptr) {
    GameObject* o = CreateObject(name, parent);
    auto* w = o->AddComponent<Widget>();
    // With both anchors on the same corner the offset is the centre in canvas coordinates. A
    // button at {540, 960} therefore covers x from 440 to 640 and y from 910 to 1010, which the
    // hit points in the tests below rely on.
    w->anchorMin = w->anchorMax = {0, 0};
    w->offset = c;
    w->size = {200, 100};
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }
};

TEST_F(UiTest, PressRunsBindingsInOrderOnlyWhenPressable) {
  Button* b = MakeButton("Play", {540, 960});
  auto* rec = CreateObject("Menu")->AddComponent<Recorder>();
  std::vector<std::string> order;
  b->AddOnClick([&] { order.push_back("fn"); });
  b->Bind(rec, "OnPlay");
  b->AddOnClick([&] { order.push_back("fn2"); });

  EXPECT_TRUE(b->Press());
  // Functions and method bindings share one click list. The vector shows the order of the two
  // functions, and the recorder's counter shows that the method bound between them ran too.
  EXPECT_EQ(order, (std::vector<std::string>{"fn", "fn2"}));
  EXPECT_EQ(rec->calls, 1);

  struct Case { const char* what; bool interactable, enabled, active; };
  // Each case switches off a single condition and leaves the other two on, so a refused press can
  // be traced to that condition.
  for (Case c : {Case{"not interactable", false, true, true}, Case{"disabled", true, false, true},
                 Case{"inactive object", true, true, false}}) {
    b->interactable = c.interactable;
    b->SetEnabled(c.enabled);
    b->gameObject()->SetActive(c.active);
    EXPECT_FALSE(b->Press()) << c.what;
    EXPECT_EQ(rec->calls, 1) << c.what;
    // Restores all three conditions, so that the next case starts from a button that can be
    // pressed.
    b->interactable = true;
    b->SetEnabled(true);
    b->gameObject()->SetActive(true);
  }
  GameObject* panel = CreateObject("Panel");
  // The button's own object stays active here; the press has to be refused because of the parent's
  // state.
  b->gameObject()->SetParent(panel);
  panel->SetActive(false);
  EXPECT_FALSE(b->Press()) << "inactive parent";

  b->SetOnClick([&] { order.push_back("only"); });
  panel->SetActive(true);
  EXPECT_TRUE(b->Press());
  EXPECT_EQ(order.back(), "only");
  EXPECT_EQ(rec->calls, 1) << "SetOnClick replaces the method binding too";
}

// A method name no component registered is a programmer's mistake: fatal at once in the tests and debug
// builds, so a misspelt name cannot hide; a game built for release reports it and goes on.
TEST_F(UiTest, BindingToAMissingMethodFailsAtOnceInTestsAndIsReportedInAReleaseGame) {
  GameObject* target = CreateObject("Target");
  auto* rec = target->AddComponent<Recorder>();
  Button* first = MakeButton("Play", {540, 960});
  // EXPECT_DEATH runs the statement in a child process and matches the text against its error
  // output, so the binding that fails leaves the button in this process unchanged.
  EXPECT_DEATH(first->Bind(rec, "NoSuchMethod"), "bound to 'NoSuchMethod'");
  EXPECT_DEATH(rec->Invoke("NoSuchMethod", 1), "no method 'NoSuchMethod'");
}

TEST_F(UiTest, BindingToAMissingMethodOrAGoneComponentIsReportedNotFatalInARelease) {
  // Fail-fast is a setting of the whole process, not of this test, so it has to be switched back
  // on before the test ends.
  engine::SetFailFast(false);
  Button* b = MakeButton("Play", {540, 960});
  GameObject* target = CreateObject("Target");
  auto* rec = target->AddComponent<Recorder>();
  // The bad binding is placed before the good one to show that a failing entry does not keep later
  // ones from running.
  b->Bind(rec, "NoSuchMethod");
  b->Bind(rec, "OnPlay");
  {
    // Capturing starts after both Bind calls, so the error found in it was logged by the press
    // itself.
    LogCapture log;
    EXPECT_TRUE(b->Press());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no method 'NoSuchMethod'"));
  }
  EXPECT_EQ(rec->calls, 1);
  target->Destroy();
  Engine::Frame(1.0 / 60.0);
  LogCapture log;
  // The button outlives the component it is bound to. The press still counts as done and the lost
  // target is reported in the log, not called.
  EXPECT_TRUE(b->Press());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is gone"));
  // An ASSERT between switching fail-fast off and this line would leave the test early and keep
  // the setting off for later tests, so use EXPECT there.
  engine::SetFailFast(true);
}

TEST_F(UiTest, HitTestFindsTheTopmostPressableButton) {
  Button* early = MakeButton("Early", {540, 960});
  Button* late = MakeButton("Late", {560, 960});  // overlaps Early, created later: drawn above it
  // Early covers x from 440 to 640 and Late from 460 to 660, so 550 lies in both, 450 in Early
  // alone, and {100, 100} in neither.
  EXPECT_EQ(UiHitTest({550, 960}), late);
  EXPECT_EQ(UiHitTest({450, 960}), early);
  EXPECT_EQ(UiHitTest({100, 100}), nullptr);

  // Sort order is compared before creation order, which now decides only between widgets of equal
  // sort order.
  early->gameObject()->GetComponent<Widget>()->sortOrder = 1;
  EXPECT_EQ(UiHitTest({550, 960}), early) << "a higher sort order is drawn above later siblings";

  early->gameObject()->GetComponent<Widget>()->SetOpacity(0);
  EXPECT_EQ(UiHitTest({550, 960}), late) << "a faded-out widget takes no pointer";

  late->interactable = false;
  EXPECT_EQ(UiHitTest({550, 960}), nullptr) << "a non-interactable button on top still catches the press";
  late->gameObject()->SetActive(false);
  EXPECT_EQ(UiHitTest({550, 960}), nullptr) << "early is still faded out";
  // With Late inactive and Early visible again, the same point finds Early: opacity and active
  // state are read at each hit test.
  early->gameObject()->GetComponent<Widget>()->SetOpacity(1);
  EXPECT_EQ(UiHitTest({550, 960}), early);
}

// A hit on a child without a button of its own is passed up to the button above it in the
// hierarchy, and a parent's opacity counts for the widgets below it.
TEST_F(UiTest, ParentsOpacityAndChildrenPassThePressToTheButton) {
  GameObject* panel = CreateObject("Panel");
  panel->AddComponent<Widget>()->Stretch();
  Button* b = MakeButton("Retry", {540, 960}, panel);
  GameObject* label = CreateObject("Label", b->gameObject());
  label->AddComponent<Widget>()->Stretch();
  label->AddComponent<Image>();  // an icon over the button: the press still reaches the button

  EXPECT_EQ(UiHitTest({540, 960}), b);
  panel->GetComponent<Widget>()->SetOpacity(0);
  EXPECT_EQ(UiHitTest({540, 960}), nullptr) << "effective opacity includes the parent's";
  // Partly faded widgets still take the pointer; it is an effective opacity of zero that removes
  // them.
  panel->GetComponent<Widget>()->SetOpacity(0.5f);
  EXPECT_EQ(UiHitTest({540, 960}), b);

  GameObject* shield = CreateObject("Shield");  // a full-screen panel drawn above
  shield->AddComponent<Widget>()->Stretch();
  auto* img = shield->AddComponent<Image>();
  // The shield has no button, yet it ends the search: the result is null, not the button
  // underneath.
  EXPECT_EQ(UiHitTest({540, 960}), nullptr);
  // Clearing this flag makes the image transparent to the pointer while it is still active and
  // drawn.
  img->pointerTarget = false;
  EXPECT_EQ(UiHitTest({540, 960}), b);
}

TEST_F(UiTest, PointerDownAndUpReachTheSurfaceAndClickTheButtonUnderBoth) {
  GameObject* area = CreateObject("TouchArea");
  area->AddComponent<Widget>()->Stretch();
  auto* surface = area->AddComponent<PointerSurface>();
  std::vector<std::string> events;
  surface->OnPointerDown([&] { events.push_back("down"); });
  surface->OnPointerUp([&] { events.push_back("up"); });
  // Covers y from 1750 to 1850 and is created after the touch area, so it lies above it; the
  // points at {300, 300} and {900, 1700} are outside the button.
  Button* b = MakeButton("Pause", {540, 1800});
  int clicks = 0;
  b->SetOnClick([&] { ++clicks; });

  UiPointerDown(0, {300, 300});
  // The result says whether a button was clicked, so it is false here although the surface
  // receives its up event.
  EXPECT_FALSE(UiPointerUp(0, {900, 1700}));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "up goes to the surface that got the down";

  UiPointerDown(1, {540, 1800});
  // Down and up may be at different points as long as both are on the same button; {560, 1790} is
  // still inside.
  EXPECT_TRUE(UiPointerUp(1, {560, 1790}));
  EXPECT_EQ(clicks, 1);
  UiPointerDown(1, {540, 1800});
  // The release lies over the surface, but the surface is not told of it, because the down went to
  // the button.
  EXPECT_FALSE(UiPointerUp(1, {540, 500})) << "released away from the button";
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events.size(), 2u) << "the button shields the surface below it";
}

// A button reads as held (and is drawn pressed) from the pointer's down on it until that pointer's up or
// cancel, wherever the pointer wanders meanwhile; another button is not held by it.
TEST_F(UiTest, AButtonIsHeldFromItsPointersDownToItsUp) {
  Button* pause = MakeButton("Pause", {540, 1800});
  Button* other = MakeButton("Other", {540, 300});
  EXPECT_FALSE(UiButtonHeld(pause));
  // The first argument identifies the pointer; the up or cancel has to carry the same number as
  // the down it ends.
  UiPointerDown(3, {540, 1800});
  EXPECT_TRUE(UiButtonHeld(pause));
  EXPECT_FALSE(UiButtonHeld(other));
  UiPointerUp(3, {540, 1800});
  EXPECT_FALSE(UiButtonHeld(pause));
  UiPointerDown(4, {540, 1800});
  EXPECT_TRUE(UiButtonHeld(pause));
  // A cancel ends the hold just as an up does, for a pointer that goes away without being
  // released.
  UiPointerCancel(4);
  EXPECT_FALSE(UiButtonHeld(pause));
  // Null is a valid argument and means that nothing is held.
  EXPECT_FALSE(UiButtonHeld(nullptr));
}

// Held, a raised button is drawn sunk onto its edge with its caption; a flat one, or one not held, is not.
TEST_F(UiTest, AHeldRaisedButtonSinksWithWhatIsOnIt) {
  Button* play = MakeButton("Play", {540, 900});
  // The depth is what makes a button raised. With a depth of 12 the face goes down by 9 while
  // held, so part of the edge still shows.
  play->gameObject()->GetComponent<Image>()->depth = 12;
  GameObject* label = CreateObject("Play Label", play->gameObject());
  label->AddComponent<Widget>()->Stretch();
  Button* flat = MakeButton("Flat", {540, 300});
  EXPECT_EQ(UiPressedSink(play->gameObject()), 0);
  UiPointerDown(5, {540, 900});
  EXPECT_FLOAT_EQ(UiPressedSink(play->gameObject()), 9);
  // The label has no depth of its own; it takes the sink from the button above it in the
  // hierarchy.
  EXPECT_FLOAT_EQ(UiPressedSink(label), 9) << "the caption goes down with its face";
  UiPointerUp(5, {540, 900});
  EXPECT_EQ(UiPressedSink(label), 0);
  UiPointerDown(6, {540, 300});
  EXPECT_EQ(UiPressedSink(flat->gameObject()), 0) << "no raised edge to sink onto";
  // Ends the press on the flat button, so that no pointer is left down when the test finishes.
  UiPointerCancel(6);
}

// --- canvas mapping

struct FitCase {
  const char* name;
  Vec2 screen;
  Vec2 screenPoint;
  Vec2 canvasPoint;
};

class CanvasFitTest : public testing::TestWithParam<FitCase> {};

// The way back starts from the computed canvas point, not the expected one, so the two functions
// are also tested as inverses of each other.
TEST_P(CanvasFitTest, MapsScreenPixelsToTheReferenceCanvas) {
  const FitCase& c = GetParam();
  Vec2 p = CanvasPointFromScreen(c.screenPoint, c.screen);
  EXPECT_NEAR(p.x, c.canvasPoint.x, 1e-3f);
  EXPECT_NEAR(p.y, c.canvasPoint.y, 1e-3f);
  Vec2 back = ScreenPointFromCanvas(p, c.screen);
  EXPECT_NEAR(back.x, c.screenPoint.x, 1e-3f);
  EXPECT_NEAR(back.y, c.screenPoint.y, 1e-3f);
}

// The expected values follow from one scale for both axes: the smaller of width / 1080 and height
// / 1920 for upright and square windows, and of width / 1920 and height / 1080 for landscape ones.
// Dividing a screen point by it gives the canvas point, for example 236.25 / 0.5625 = 420.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasFitTest,
    testing::Values(
        FitCase{"SameAspectCorner", {540, 960}, {540, 960}, {1080, 1920}},
        FitCase{"SameAspectCentre", {540, 960}, {270, 480}, {540, 960}},
        // 1080 × 1080: fitted by height (scale 0.5625); the canvas widens to 1920 × 1920.
        FitCase{"WideWindowFitsByHeight", {1080, 1080}, {236.25f, 0}, {420, 0}},
        FitCase{"WideWindowCentre", {1080, 1080}, {540, 540}, {960, 960}},
        // 1280 × 720, landscape: a 1920 × 1080 canvas (scale 2/3).
        FitCase{"LandscapeWindowCorner", {1280, 720}, {1280, 720}, {1920, 1080}},
        // 844 × 390, a phone on its side: fitted by height (scale 390 / 1080), 1080 high and longer.
        FitCase{"LandscapePhoneFitsByHeight", {844, 390}, {844, 195}, {844 * 1080.0f / 390, 540}},
        // 540 × 1200: fitted by width (scale 0.5); the canvas heightens to 1080 × 2400.
        FitCase{"TallWindowFitsByWidth", {540, 1200}, {0, 120}, {0, 240}},
        FitCase{"TallWindowTopCorner", {540, 1200}, {540, 1200}, {1080, 2400}}),
    [](const testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

// 1080 on the short side and 1920 or more on the long one, upright or on its side.
TEST(CanvasTest, TheCanvasTakesTheWindowsShape) {
  struct Case {
    Vec2 window, canvas;
  } cases[] = {{{540, 960}, {1080, 1920}},  {{1280, 720}, {1920, 1080}}, {{844, 390}, {844 * 1080.0f / 390, 1080}},
               {{1024, 768}, {1920, 1440}}, {{1080, 1080}, {1920, 1920}}, {{540, 1200}, {1080, 2400}}};
  for (const Case& c : cases) {
    // The side that limits the scale gets its reference length and the other may grow. For 1024 ×
    // 768 the scale is 1024 / 1920 = 0.5333, so the canvas is 1920 wide and 768 / 0.5333 = 1440
    // high.
    const Vec2 extent = CanvasExtent(c.window);
    EXPECT_NEAR(extent.x, c.canvas.x, 0.01f) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(extent.y, c.canvas.y, 0.01f) << c.window.x << "x" << c.window.y;
  }
}

// A width of zero would give a scale of zero and a division by it, so the point comes back
// unchanged with a warning.
TEST(CanvasTest, ANonPositiveScreenSizeIsReported) {
  LogCapture log;
  Vec2 p = CanvasPointFromScreen({10, 20}, {0, 960});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "screen size must be positive"));
  EXPECT_EQ(p, (Vec2{10, 20}));
}

}  // namespace
}  // namespace engine
