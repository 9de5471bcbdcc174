// The fixture's menu: it uses the core, and declares a use of the platform that nothing needs.
#pragma once
#include "core/Board.h"
