#pragma once
// The quit key, read by every screen of the game: the title, play and its pause, and the end.
namespace tq {
class Event;
}

// A press of Q ends the game loop, as closing the window does. Returns whether the event was one.
bool quitOnQ(const tq::Event *p_event);
