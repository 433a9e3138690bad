#pragma once
// The game's sprites, sounds and music: loading them under their labels, and playing a sound.
#include <string>
#include <vector>

// The labels of the game's sprites and sounds; each names its file in sprites/ or sounds/.
const std::vector<std::string> &spriteLabels();
const std::vector<std::string> &soundLabels();

// Loads the 23 sprites, the 9 sounds and the background music. A file that fails to load is
// reported in the log by the resource manager, and the game goes on without it.
void loadResources();

// Plays the sound of that label once; a label that is not loaded plays nothing.
void playSound(const std::string &label);
