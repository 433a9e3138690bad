#pragma once
// The dungeon's floor plan: which cells of the 9 x 9 grid hold rooms, and which of them are the
// start room and the trophy room. Grids are indexed [x][y], x the column, y the row.
#include <array>

const int DUNGEON_SIZE = 9;
const int DUNGEON_CENTRE = 4;
const int DUNGEON_ROOMS = 30;

using LayoutGrid = std::array<std::array<int, DUNGEON_SIZE>, DUNGEON_SIZE>;

// A random walk from the centre that carves normally 30 connected cells of PLAIN_ROOM.
LayoutGrid generateLayout();

// Turns one random room cell, counted column by column, into the START_ROOM.
void placeStartRoom(LayoutGrid &grid);

// Turns the room cell farthest from the start (Manhattan distance; ties go to the smaller x, then
// the smaller y) into the TROPHY_ROOM.
void placeTrophyRoom(LayoutGrid &grid);
