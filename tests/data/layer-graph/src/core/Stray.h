// Includes a header that no library of the fixture owns.
#pragma once
#include "extra/Loose.h"
