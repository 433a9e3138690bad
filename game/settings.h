#pragma once
// The game's own keys in the engine's configuration file.

// "demo_seconds": seconds the title waits without a key before the autoplayer plays a demo game;
// 0 turns the demo off. 20 when the key is absent or not a whole number from 0 up.
int demoSeconds();
