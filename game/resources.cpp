/*
 * Keeps the fixed lists of sprite and sound labels and loads each from a path built out of its
 * label, such as sprites/hero-spr.txt or sounds/explosion-snd.wav, registering it under that same
 * label so that objects and playSound can look it up by name.
 */
#include "resources.h"

#include "graphics/ResourceManager.h"
#include "audio/Sound.h"

const std::vector<std::string> &spriteLabels() {
  // A function-local static, built on the first call and then shared by every caller.
  static const std::vector<std::string> labels = {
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
  return labels;
}

const std::vector<std::string> &soundLabels() {
  static const std::vector<std::string> labels = {
      "enemy-death-1", "explosion", "player-damage", "player-death", "powerup",
      "spacey",        "victory",   "health",        "doors-open",
  };
  return labels;
}

void loadResources() {
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  for (const std::string &label : spriteLabels()) {
    resource_manager.loadSprite("sprites/" + label + "-spr.txt", label);
  }
  for (const std::string &label : soundLabels()) {
    resource_manager.loadSound("sounds/" + label + "-snd.wav", label);
  }
  // The music is registered under the label background.
  resource_manager.loadMusic("sounds/background-msc.wav", "background");
}

void playSound(const std::string &label) {
  // A label that was never loaded, or failed to load, gives null here and nothing plays.
  tq::Sound *p_sound = tq::ResourceManager::getInstance().getSound(label);
  if (p_sound) {
    p_sound->play(false);
  }
}
