// Game code that reaches into the scenes and the sound library: both lines break the rule.
#pragma once
#include "platform/Log.h"
#include "scenes/Boot.h"
#include <AL/al.h>
