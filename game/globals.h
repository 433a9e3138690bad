#pragma once
// The state of the one game in progress, shared by the game's objects. The world manager owns the
// hero; the dungeon owns its rooms; the pointers here only borrow them.

class Hero;
class Dungeon;
struct Room;

// The player's object; null before the game starts and again once the hero is destroyed.
extern Hero *hero;
// The layout of this game's rooms; null until the title starts the game.
extern Dungeon *dungeon;
// The room the hero is in; one of the dungeon's rooms.
extern Room *current_room;
// Monsters in existence, whatever the room: +1 when a monster is built, -1 when it is destroyed.
extern int monster_count;
