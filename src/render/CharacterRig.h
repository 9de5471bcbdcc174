// CharacterRig: the hero and Morvath drawn as stylised figures of simple parts, posed by animation state.
//
// A character mesh name ("hero", "morvath", "morvathFace", "morvathApron", "character") becomes a list
// of parts — a primitive mesh, a transform in the character's own space (feet at the origin, facing +z)
// and a colour — posed for the animator's state at a time into it. The state is read from the state's
// name, so whatever names the animator graphs use, "run…", "…death…", "trap…", "defeat…", "celebrat…",
// "attack…" and "cry…" each get their pose; anything else stands idle. The face (eyes and nose) is always
// on the +z side, so the figure shows which way it is heading.
//
// The poses are keyed to the game's own timings, in simulation seconds into the state. The run is a gait
// of opposite arm and leg with bent knees and elbows, a bob twice a cycle and a lean into the run, its
// cycle matched to the character's speed so the feet do not skate; a stand entered straight from a run
// squashes and settles (the stop against a wall). The trap fall startles, drops feet first into the pit,
// tipping back and turning, shrinks and fades (parts then come out fully transparent and the shadow
// with them), so the hero ends out of sight. Morvath's attack rears up and pounces, arms reaching. Posing is
// presentation only: it reads the animator and changes nothing in the game.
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
  std::string mesh;  // "cube", "sphere", "bead", "cylinder", "cone"
  Mat4 local;        // in the character's space
  engine::Color color;
};

// How long (simulation seconds) the trap fall takes until the hero is out of sight, and the stop's settle.
inline constexpr float kTrapFallSeconds = 2.4f;
inline constexpr float kStopSettleSeconds = 0.6f;

// True for the mesh names drawn as a figure.
bool IsCharacterMesh(std::string_view mesh);
// The posed parts of `mesh`. `base` is the renderer's material colour; `time` is seconds into the state;
// `from` is the pose of the state before it (a stand after a run settles from the run).
std::vector<RigPart> PoseCharacter(std::string_view mesh, CharacterPose pose, float time, engine::Color base,
                                   CharacterPose from = CharacterPose::Idle);
// The share (0..1) of the character's soft floor shadow left at that time of the pose: a figure falling
// into a trap leaves the floor, and its shadow goes with it.
float ShadowShare(CharacterPose pose, float time);

}  // namespace render
