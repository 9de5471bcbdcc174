// CharacterRig: the hero and Morvath drawn as stylised figures of simple parts, posed by animation state.
//
// A character mesh name ("hero", "morvath", "morvathFace", "morvathApron", "character") becomes a list
// of parts — a primitive mesh, a transform in the character's own space (feet at the origin, facing +z)
// and a colour — posed for the animator's state at a time into it. The state is read from the state's
// name, so whatever names the animator graphs use, "run…", "…death…", "trap…", "defeat…", "celebrat…",
// "attack…" and "cry…" each get their pose; anything else stands idle. The face (eyes and nose) is always
// on the +z side, so the figure shows which way it is heading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "render/Mat4.h"

namespace render {

enum class CharacterPose { Idle, Run, Death, TrapDeath, Defeated, Celebration, Attack, Cry };

CharacterPose PoseFromState(std::string_view stateName);
std::string_view PoseName(CharacterPose pose);

struct RigPart {
  std::string mesh;  // "cube", "sphere", "cylinder", "cone"
  Mat4 local;        // in the character's space
  engine::Color color;
};

// True for the mesh names drawn as a figure.
bool IsCharacterMesh(std::string_view mesh);
// The posed parts of `mesh`. `base` is the renderer's material colour; `time` is seconds into the state.
std::vector<RigPart> PoseCharacter(std::string_view mesh, CharacterPose pose, float time, engine::Color base);

}  // namespace render
