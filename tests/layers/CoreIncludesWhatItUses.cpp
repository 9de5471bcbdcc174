// Compiled as a source of the game core, including only what the core uses (itself, the path-finding,
// the platform): this one must build, which shows that the other probes are refused by the guards and
// not by a broken set-up.
#include "core/Tile.h"
#include "platform/Engine.h"
#include "platform/pathfinding/PathGrid.h"
