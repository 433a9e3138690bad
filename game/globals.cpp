/*
 * Defines the shared game state; each pointer starts null and the count at zero.
 */
#include "globals.h"

Hero *hero = nullptr;
Dungeon *dungeon = nullptr;
Room *current_room = nullptr;
int monster_count = 0;
