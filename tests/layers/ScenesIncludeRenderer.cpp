// Compiled as a source of the scenes: the scenes run with no renderer.
#include "render/SceneRenderer.h"
