// Installs the engine layer's systems into the frame loop (physics step, tweens). Front ends and test
// mains call InstallEngineSystems() once at start-up.
#pragma once

namespace engine {
void InstallEngineSystems();
}
