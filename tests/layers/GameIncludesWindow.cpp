// Compiled as a source of the play: the window system belongs to the front ends.
#include <GLFW/glfw3.h>
