/*
 * Carries one scripted run from opening the script to stopping the game, and turns each outcome
 * into an exit status. The script is opened first, so an unreadable one answers 2 before the game
 * has been started. A failed start answers 1, and otherwise the driver's own status is returned
 * after the shutdown.
 */
#include "frontends/headless/HeadlessMain.h"

#include <fstream>
#include <iostream>

#include "frontends/FrontEnd.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/services/AdService.h"

namespace game {
namespace {

engine::PathThreading PathThreadingOf(const std::string& mode) {
  return mode == "workers"     ? engine::PathThreading::Workers
         : mode == "immediate" ? engine::PathThreading::Immediate
                               : engine::PathThreading::Deterministic;
}

}  // namespace

int RunHeadless(const BootOptions& boot, const HeadlessOptions& options) {
  std::ifstream file;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::cerr << "cannot open script " << ShownText(options.script) << "\n";
      return 2;
    }
  }
  FrontEnd headless;
  if (options.pathMode) headless.pathMode = PathThreadingOf(*options.pathMode);
  if (auto error = StartFrontEnd(std::move(headless), boot, Opening::Script)) {
    std::cerr << "morvath: " << *error << "\n";
    return 1;
  }
  // The result is dereferenced unchecked, so the mode must be a word ParseAdMode knows;
  // ParseOptions lets only always, never and random through.
  if (options.ads) engine::AdService::SetMode(*engine::ParseAdMode(*options.ads));

  ScriptDriver driver(options, std::cout);
  const int status = options.script == "-" ? driver.Run(std::cin, std::cerr) : driver.Run(file, std::cerr);
  StopFrontEnd();
  return status;
}

}  // namespace game
