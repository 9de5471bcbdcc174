// The state of a level in play that its future depends on, exactly, as one line of text: the outcome so
// far, both characters' places and headings to the bit (C hexadecimal floats), the hero's directions,
// the moves, the chaser's budget, step and freeze (each scheduled end of a freeze, as the level's step it
// falls at), and the potions lying on the board. Two games in this state play on the same. The frame-rate
// proofs (FrameRateTest) and the continued attempts (ContinueTest) compare it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"

namespace game::exact {

inline std::string Hex(float v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}
inline std::string Hex(engine::Vec3 v) { return Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z); }
inline std::string Hex(engine::Quat q) { return Hex(q.x) + " " + Hex(q.y) + " " + Hex(q.z) + " " + Hex(q.w); }

// "playing", "caught", "trapped", "won" or "held".
inline std::string Outcome() {
  const auto& hero = *engine::FindObjectOfType<PlayerController>();
  const auto& chaser = *engine::FindObjectOfType<EnemyBehavior>(true);
  const bool boxOff = !hero.playerCollider->enabled();
  const auto* snap = hero.snapEffect.Get();
  if (chaser.enemyAttack) return "caught";
  if (boxOff && snap && snap->activeSelf()) return "trapped";
  if (boxOff) return "won";
  if (!hero.isAlive) return "held";
  return "playing";
}

// `start`: the fixed step the level started at (AttemptRecorder::startStep), so that a freeze's end reads
// as a step of the level.
inline std::string State(uint64_t start) {
  const auto& hero = *engine::FindObjectOfType<PlayerController>();
  const auto& chaser = *engine::FindObjectOfType<EnemyBehavior>(true);
  const engine::GameObject& heroObject = *engine::FindWithTag(Constants::TAG::player);
  const engine::GameObject& chaserObject = *engine::FindWithTag(Constants::TAG::enemy);
  std::string s = Outcome();
  s += " | hero " + Hex(heroObject.position()) + " / " + Hex(heroObject.rotation()) + " " + hero.currentDirection + "," +
       hero.collideDirection;
  s += " | chaser " + Hex(chaserObject.position()) + " / " + Hex(chaserObject.rotation());
  s += " | moves " + Hex(Constants::PLAYER_MOVES) + " budget " + std::to_string(Constants::ENEMY_MOVE) + " step " +
       std::to_string(Constants::ENEMY_MOVE_STEP) + (chaser.enemyType == EnemyBehavior::EnemyType::STATIC ? " frozen" : "");
  for (const FreezeEnemyPowerUp* f : engine::FindObjectsOfType<FreezeEnemyPowerUp>(true))
    for (uint64_t due : f->revertsDue()) s += " ends@" + std::to_string(due - start);
  s += " | potions";
  for (engine::GameObject* o : engine::FindGameObjectsWithTag(Constants::TAG::powerUp))
    if (o->activeInHierarchy())
      s += std::string(o->GetComponent<FreezeEnemyPowerUp>() ? " freeze " : " slow ") + Hex(o->position());
  return s;
}

}  // namespace game::exact
