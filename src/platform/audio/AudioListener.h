// AudioListener: the ears of the scene, and the master output volume of all sound.
//
// The master volume is process-wide (it survives scene loads, as the sound switch must); the component
// only marks where the listener is. Setting the volume clamps it to 0..1 and tells the audio device.
#pragma once

#include "platform/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float v);
};

}  // namespace engine
