// LegacyScans: puts the engine back on the full scans it made before it kept registries, for the
// benchmark that measures both in one run and for the tests that hold the registries to the scans.
//
// When set, look-ups of components by type walk every object of the loaded scenes and test every
// component (as FindObjectsOfType always did), activeInHierarchy walks up the parents, the frame's
// passes visit every object, and the physics step tests every pair its sweep along x lets through.
// Results are the same either way; only the time differs. Never set in the game.
#pragma once

#include "platform/ComponentRegistry.h"

namespace engine {

class LegacyScans {
 public:
  // Turning the scans on drops the registries; they are rebuilt from a scan at the first question after.
  static void Set(bool on) {
    if (on) ComponentRegistry::DropAll();
    value() = on;
  }
  static bool on() { return value(); }

 private:
  static bool& value() {
    static bool v = false;
    return v;
  }
};

}  // namespace engine
