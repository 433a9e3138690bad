#include "resources.h"

#include "ResourceManager.h"
#include "Sound.h"

namespace {

const char *const SPRITE_LABELS[] = {
    "hero",
    "sword-left",
    "sword-right",
    "sword-up",
    "sword-down",
    "sword-left-powered",
    "sword-right-powered",
    "sword-up-powered",
    "sword-down-powered",
    "block",
    "door",
    "trophy",
    "heart",
    "powerup",
    "demon",
    "demon-hurt",
    "cyclops",
    "cyclops-hurt",
    "harpy",
    "harpy-hurt",
    "title",
    "you-died",
    "you-win",
};

const char *const SOUND_LABELS[] = {
    "enemy-death-1", "explosion", "player-damage", "player-death",
    "powerup",       "spacey",    "victory",       "health",
};

} // namespace

void loadResources() {
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  for (const char *label : SPRITE_LABELS) {
    resource_manager.loadSprite(std::string("sprites/") + label + "-spr.txt", label);
  }
  for (const char *label : SOUND_LABELS) {
    resource_manager.loadSound(std::string("sounds/") + label + "-snd.wav", label);
  }
  resource_manager.loadMusic("sounds/background-msc.wav", "background");
}

void playSound(const std::string &label) {
  tq::Sound *p_sound = tq::ResourceManager::getInstance().getSound(label);
  if (p_sound) {
    p_sound->play(false);
  }
}
