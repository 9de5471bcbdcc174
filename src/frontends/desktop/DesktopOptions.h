// The desktop front end's own command-line options, taken out of the argument list before the shared
// options (data folder, levels folder, adverts, seed, frame step) are parsed:
//   --screenshot FILE   run the script (if any) in a real window, then write the last frame to FILE (PNG)
//   --script FILE       script of driver commands to run in the window, one a frame step (see the README)
//   --frame-stats       at the end, print the median and 99th-percentile CPU time per frame, of the main
//                       thread and of the whole process (every thread: a software renderer's draw on others)
//   --frames N          close the window after N frames (for timing runs)
//   --all-effects       switch on every particle effect of the scene once the script has run
//   --window WxH        the window's size in screen units (default 540x960, portrait)
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

struct DesktopOptions {
  std::string screenshot;
  std::string script;
  bool frameStats = false;
  long frames = 0;  // 0: until the window is closed
  bool allEffects = false;
  int width = 540;
  int height = 960;
};

// Removes the desktop options from `args` into `out`; answers a message for a bad one.
std::optional<std::string> ExtractDesktopOptions(std::vector<std::string>& args, DesktopOptions& out);
// One line per window option, to follow UsageText.
std::string DesktopUsageText();

}  // namespace game
