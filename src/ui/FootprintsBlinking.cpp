// FootprintsBlinking: one routine per activation walks the index round the trail; see the header.
#include "ui/FootprintsBlinking.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Math.h"

namespace game {

namespace {
bool HasTwoMarks(const engine::GameObject* o) { return o && o->Child(0) && o->Child(1); }
}  // namespace

void FootprintsBlinking::OnEnable() {
  if (footprints.empty())
    engine::Log::Warning("FootprintsBlinking on '" + gameObject()->name() + "': no footprints to walk along");
  if (!std::isfinite(delay) || delay < 0)
    engine::Log::Warning("FootprintsBlinking on '" + gameObject()->name() + "': delay " + std::to_string(delay) +
                         " is not a length of time; stepping every frame");
  StopAllRoutines();  // a re-enabled component starts again from the first footprint, alone
  StartRoutine(Blink());
}

engine::Routine FootprintsBlinking::Blink() {
  size_t i = 0;
  // A negative, infinite or NaN delay becomes a zero wait, so the loop still yields at its
  // co_await and never passes a bad number to the timer.
  const double step = std::isfinite(delay) && delay > 0 ? delay : 0.0;
  while (gameObject()->activeInHierarchy()) {
    // The wait comes before the first highlight: with a delay of 0.2, footprint 0 is marked 0.2 s
    // after activation and footprint 1 at 0.4 s.
    co_await engine::WaitForSeconds(step);
    // Checked after the wait, so a list that shrank meanwhile is not read past its end. With three
    // footprints, i reaches 3 and wraps to 0 here.
    if (i >= footprints.size()) i = 0;
    if (!footprints.empty()) Highlight(i);
    // Advances even when Highlight returned false, so an unusable footprint costs one delay while
    // the highlight stays where it was.
    ++i;
  }
}

bool FootprintsBlinking::Highlight(size_t i) {
  engine::GameObject* mark = highlightedFootstep.Get();
  if (!HasTwoMarks(mark)) {
    if (!reportedHighlight_)
      engine::Log::Warning("FootprintsBlinking on '" + gameObject()->name() +
                           "': highlightedFootstep needs two child marks");
    reportedHighlight_ = true;
    return false;
  }
  engine::GameObject* print = footprints[i].Get();
  if (!HasTwoMarks(print)) {
    // OnEnable does not clear reported_, so re-enabling the component does not repeat the warning.
    if (reported_.insert(i).second)
      engine::Log::Warning("FootprintsBlinking on '" + gameObject()->name() + "': footprint " + std::to_string(i) +
                           " is missing or lacks two child marks; skipped");
    return false;
  }
  for (size_t c = 0; c < 2; ++c)
    mark->Child(c)->SetPosition(print->Child(c)->position() + engine::Vec3{0, kRaise, 0});
  for (size_t c = 0; c < 2; ++c) mark->Child(c)->SetRotation(print->Child(c)->rotation());
  for (size_t c = 0; c < 2; ++c) mark->Child(c)->SetLocalScale(print->Child(c)->localScale());
  return true;
}

}  // namespace game
