#pragma once
// Where the game's full-screen pictures go.
#include "core/Vector.h"

// The world position shown in the middle of the screen: the view's corner plus half its extents.
tq::Vector middleOfView();
