// Compiled as a source of the game core: level start (gameplay/) sits above the core (it builds the
// characters, the history and the interface), so the core cannot include it.
#include "gameplay/LevelSpawner.h"
