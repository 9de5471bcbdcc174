// The fixture's core: it uses the platform, as declared.
#pragma once
#include "platform/Base.h"
