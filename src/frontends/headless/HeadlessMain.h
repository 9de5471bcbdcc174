// The headless front end: no window, no sound and nothing that leaves the program. It fills in the
// front-end contract (frontends/FrontEnd.h) with the least it allows, adding only the path mode of
// --path-mode, starts the game for a script and hands the script (--script FILE, or standard input for
// "-") to the script driver, which plays the real game frame by frame. Opened addresses and copied text
// are only recorded (the driver prints them); without --seed the run is seeded with 1, so that two runs
// of one script print the same states.
#pragma once

#include "frontends/headless/HeadlessOptions.h"
#include "scenes/Boot.h"

namespace game {

// Answers the process exit status: 0 when the script ran to its end, 2 for a script that cannot be read
// or a bad line (the reason on standard error).
int RunHeadless(const BootOptions& boot, const HeadlessOptions& options);

}  // namespace game
