// A platform file that reaches up into the game and into the window system: both lines break the rule.
#include "core/Constants.h"
#include <GLFW/glfw3.h>
