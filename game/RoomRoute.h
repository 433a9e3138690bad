#pragma once
// The way through the dungeon's room graph: which side of the current room leads on towards the
// trophy room by the fewest rooms. Reads only which grid cells hold rooms and which is the
// trophy room.
#include "core/Vector.h"

class Dungeon;
struct Room;

// The grid direction of the next room on a shortest way from `from` to the trophy room: (1, 0),
// (-1, 0), (0, 1) or (0, -1); (0, 0) in the trophy room itself or when no way leads there.
tq::Vector nextRoomTowardsTrophy(const Dungeon &dungeon, const Room &from);
