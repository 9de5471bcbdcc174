// Compiled as a platform source: the engine layer must not see the game's state.
#include "core/Constants.h"
