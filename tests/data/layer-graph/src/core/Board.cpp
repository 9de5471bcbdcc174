// Reaches up into the menu, which the core does not use: the folder rule allows it, the libraries do not.
#include "core/Board.h"
#include "menu/Menu.h"
