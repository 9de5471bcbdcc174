// Wires the engine layer's systems into the frame loop.
#include "platform/Systems.h"

namespace engine {

void InstallEngineSystems() {}

}  // namespace engine
