// The fixture's engine layer.
#pragma once
