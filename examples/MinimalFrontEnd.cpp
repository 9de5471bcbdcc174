// The least a front end needs (frontends/FrontEnd.h): the game with no window and no sound. It starts
// the game at its first scene, plays a number of frames of 1/60 s and prints the scene each time it
// changes. A real front end fills in more of the FrontEnd (a window's drawing and screen size, its input
// callbacks, a sound device, the system's clipboard and browser) and runs its loop for as long as the
// window is open.
//
//   morvath_minimal_frontend DATA_DIR [FRAMES]
//
// DATA_DIR is the folder for the game's preferences (a scratch one: the player's own is never touched);
// FRAMES is 120 unless given. Exit status 0, or 1 when the game cannot start.
#include <cstdlib>
#include <iostream>
#include <string>

#include "frontends/FrontEnd.h"
#include "platform/Scene.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: morvath_minimal_frontend DATA_DIR [FRAMES]\n";
    return 2;
  }
  const long frames = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 120;

  // Every entry left empty: nothing drawn, silent, nothing leaves the program.
  game::FrontEnd nothing;
  game::BootOptions boot;
  boot.dataDirectory = argv[1];
  if (auto error = game::StartFrontEnd(nothing, boot, game::Opening::FirstScene)) {
    std::cerr << "cannot start: " << *error << "\n";
    return 1;
  }

  // The loop: one frame of real time after another.
  std::string shown;
  for (long frame = 1; frame <= frames; ++frame) {
    game::RunFrame(1.0 / 60.0);
    if (const std::string scene = engine::SceneManager::activeSceneName(); scene != shown) {
      std::cout << "frame " << frame << ": " << scene << "\n";
      shown = scene;
    }
  }
  std::cout << frames << " frames played; the scene is " << shown << "\n";
  game::StopFrontEnd();
  return 0;
}
