// Belongs to no library of the fixture.
#pragma once
