/*
 * Loads sprites, sound effects and music tracks into fixed-size tables and finds them again by
 * label. A sprite load runs readSprite inside a bad_alloc guard: the file is opened, SpriteReader
 * parses it, its problems are logged, and createSprite and addFrames build a Sprite that
 * storeSprite moves into the next table slot only once every step has succeeded. Sounds and music
 * load straight into their next slot, and the count moves on only after a successful load, so
 * slots below each count always hold loaded resources. Each failed load adds to a failure counter
 * that startUp resets, and lookups scan slots in load order and return the first label match.
 */
#include "graphics/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteReader.h"
#include "graphics/spriteLog.h"

namespace tq {

namespace {

std::unique_ptr<Sprite> createSprite(const SpriteFile &sprite_file) {
  const SpriteHeader &header = sprite_file.header;
  // A frame count below zero has already been reported; such a sprite holds no frames.
  std::unique_ptr<Sprite> p_sprite(new (std::nothrow) Sprite(std::max(header.frames, 0)));
  if (!p_sprite) {
    LogManager::getInstance().writeLog(
        "ResourceManager::loadSprite(): Error! Unable to create Sprite.");
    return nullptr;
  }
  p_sprite->setWidth(header.width);
  p_sprite->setHeight(header.height);
  p_sprite->setSlowdown(header.slowdown);
  p_sprite->setTransparency(header.transparency);
  p_sprite->setColor(sprite_file.color);
  return p_sprite;
}

int addFrames(Sprite &sprite, const SpriteFile &sprite_file) {
  LogManager &log_manager = LogManager::getInstance();
  // Frames go in file order; the first one the sprite refuses fails the whole sprite, which
  // readSpriteFile then discards along with its unique_ptr.
  for (const Frame &frame : sprite_file.frames) {
    if (sprite.addFrame(frame) != 0) {
      log_manager.writeLog("ResourceManager::loadSprite(): Error! Cannot add Frame.");
      log_manager.writeLog("\tFramecount is %d, max is %d", sprite.getFrameCount() + 1,
                           sprite_file.header.frames);
      return -1;
    }
  }
  return 0;
}

std::unique_ptr<Sprite> readSpriteFile(std::istream &file, const std::string &filename) {
  SpriteReader reader(file, filename);
  const SpriteFile sprite_file = reader.read();
  // Problems are logged before the completeness check, so a rejected file still has its reasons in
  // the log.
  logSpriteProblems(reader.getProblems(), sprite_file.header);
  // An incomplete file yields no sprite at all; partial frames are never stored.
  if (!sprite_file.complete)
    return nullptr;
  std::unique_ptr<Sprite> p_sprite = createSprite(sprite_file);
  if (!p_sprite || addFrames(*p_sprite, sprite_file) != 0)
    return nullptr;
  return p_sprite;
}

void logFrames(const Sprite &sprite) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(15, "Sprite '%s' frames:", sprite.getLabel().c_str());
  for (int i = 0; i < sprite.getFrameCount(); i++) {
    log_manager.writeLog(15, "Frame %d:", i + 1);
    Frame frame = sprite.getFrame(i);
    std::string frame_str = frame.getString();
    std::string::size_type width = static_cast<std::string::size_type>(frame.getWidth());
    // The frame string is cut into rows of the frame's width: width 3 and "abcdef" log "abc" then
    // "def"; a shorter final piece is logged as it is.
    for (std::string::size_type start = 0; start < frame_str.size(); start += width)
      log_manager.writeLog(15, "\t%s", frame_str.substr(start, width).c_str());
  }
}

} // namespace

ResourceManager::ResourceManager()
    : sprite_count(0), sound_count(0), music_count(0), failed_sprite_count(0),
      failed_sound_count(0), failed_music_count(0) {
  setType("ResourceManager");
}

ResourceManager::~ResourceManager() = default;

ResourceManager &ResourceManager::getInstance() {
  static ResourceManager resource_manager;
  return resource_manager;
}

int ResourceManager::startUp() {
  if (isStarted()) {
    LogManager::getInstance().writeLog("ResourceManager::startUp(): Already started.");
    return 0;
  }
  // Counts, failure tallies and the reported-miss set restart at every start-up; sound and music
  // slots keep their old contents until new loads overwrite them from slot 0.
  sprite_count = 0;
  sound_count = 0;
  music_count = 0;
  failed_sprite_count = 0;
  failed_sound_count = 0;
  failed_music_count = 0;
  missing_sprites_reported.clear();
  Manager::startUp();
  LogManager::getInstance().writeLog(5, "ResourceManager::startUp(): successfully started.");
  return 0;
}

void ResourceManager::shutDown() {
  // Only slots below sprite_count hold sprites; resetting them destroys each Sprite, and a
  // sprite_count of 0 lets a later start-up refill from the first slot.
  for (int i = 0; i < sprite_count; i++)
    p_sprite[static_cast<std::size_t>(i)].reset();
  sprite_count = 0;
  // Sounds and music stay loaded in their slots; only their playing ends here.
  // Tracks stop first: that joins SFML's streaming thread, which would otherwise report
  // audio errors into SFML's unsynchronised error stream while the effects stop here.
  for (int i = 0; i < music_count; i++)
    music[i].stop();
  for (int i = 0; i < sound_count; i++)
    sound[i].stop();
  Manager::shutDown();
  LogManager::getInstance().writeLog(5, "ResourceManager::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(std::string filename, std::string label) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  // A full table counts as a failed load, so a game checking getFailedSpriteCount also sees
  // sprites that did not fit.
  if (sprite_count == MAX_SPRITES) {
    failed_sprite_count++;
    log_manager.writeLog(
        "ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is %d).", MAX_SPRITES);
    log_manager.writeLog("ResourceManager::loadSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  log_manager.writeLog("ResourceManager::loadSprite(): Loading sprite '%s'.",
                       printable(filename).c_str());

  int result = -1;
  // However large or broken the file, running out of memory only fails this one sprite.
  try {
    result = readSprite(filename, label);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("ResourceManager::loadSprite(): Error! Unable to create Sprite.");
  }
  // result stays -1 when bad_alloc was caught, so that case is counted and logged like any other
  // failure.
  if (result != 0) {
    failed_sprite_count++;
    log_manager.writeLog("ResourceManager::loadSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  log_manager.writeLog("ResourceManager::loadSprite(): Sprite '%s' loaded.", label.c_str());
  return 0;
}

int ResourceManager::readSprite(const std::string &filename, const std::string &label) {
  LogManager &log_manager = LogManager::getInstance();
  std::ifstream file(filename);
  std::error_code error;
  // A folder opens like a file here but cannot be read as one.
  if (!file.is_open() || std::filesystem::is_directory(filename, error)) {
    log_manager.writeLog("ResourceManager::loadSprite(): Error! Cannot open file '%s'.",
                         printable(filename).c_str());
    return -1;
  }
  log_manager.writeLog(1, "ResourceManager::loadSprite(): Opened file '%s'.",
                       printable(filename).c_str());
  std::unique_ptr<Sprite> p_new_sprite = readSpriteFile(file, filename);
  if (!p_new_sprite)
    return -1;
  p_new_sprite->setLabel(label);
  // The reference is taken before the move because p_new_sprite is empty afterwards; the Sprite
  // itself stays in place, now owned by the table.
  Sprite &stored = *p_new_sprite;
  storeSprite(std::move(p_new_sprite));
  logFrames(stored);
  return 0;
}

void ResourceManager::storeSprite(std::unique_ptr<Sprite> p_new_sprite) {
  // Relies on loadSprite having refused a full table, so sprite_count is below MAX_SPRITES here.
  p_sprite[static_cast<std::size_t>(sprite_count)] = std::move(p_new_sprite);
  sprite_count++;
}

bool ResourceManager::isFirstMiss(const std::string &label) const {
  // Objects look their sprites up as they are made, often hundreds alike: one line is enough.
  // A sound is asked for when it is to play, and each of those lines tells of one.
  return missing_sprites_reported.insert(label).second;
}

Sprite *ResourceManager::getSprite(std::string label) const {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "ResourceManager::getSprite(): Looking for sprite '%s'.", label.c_str());
  for (int i = 0; i < sprite_count; i++) {
    Sprite *p_candidate = p_sprite[static_cast<std::size_t>(i)].get();
    // Slots are filled in order and only by storeSprite, so each one below sprite_count is
    // non-null; with duplicate labels the earlier-loaded sprite is always found.
    if (p_candidate->getLabel() == label)
      return p_candidate;
  }
  if (isFirstMiss(label))
    log_manager.writeLog("ResourceManager::getSprite(): Warning! Sprite '%s' not found.",
                         label.c_str());
  return nullptr;
}

int ResourceManager::loadSound(std::string filename, std::string label) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (sound_count == MAX_SOUNDS) {
    failed_sound_count++;
    log_manager.writeLog(
        "ResourceManager::loadSound(): Error! Unable to add more sounds (max is %d).", MAX_SOUNDS);
    return -1;
  }
  // A failed load leaves the slot free for the next one.
  if (sound[sound_count].loadSound(filename) != 0) {
    failed_sound_count++;
    log_manager.writeLog("ResourceManager::loadSound(): Error! Cannot load sound from file '%s'.",
                         filename.c_str());
    return -1;
  }
  sound[sound_count].setLabel(label);
  log_manager.writeLog(1, "ResourceManager::loadSound(): Sound '%s' successfully loaded.",
                       label.c_str());
  // Counting only after the label is set keeps every slot below sound_count loaded and labelled.
  sound_count++;
  return 0;
}

Sound *ResourceManager::getSound(std::string label) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "ResourceManager::getSound(): Looking for sound '%s'.", label.c_str());
  for (int i = 0; i < sound_count; i++)
    if (sound[i].getLabel() == label)
      return &sound[i];
  log_manager.writeLog("ResourceManager::getSound(): Warning! Sound '%s' not found.",
                       label.c_str());
  return nullptr;
}

int ResourceManager::loadMusic(std::string filename, std::string label) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (music_count == MAX_MUSICS) {
    failed_music_count++;
    log_manager.writeLog(
        "ResourceManager::loadMusic(): Error! Unable to add more musics (max is %d).", MAX_MUSICS);
    return -1;
  }
  // Music is refused without a label, while sounds accept an empty one; the check comes before the
  // file is opened, so no slot is touched.
  if (label.empty()) {
    failed_music_count++;
    log_manager.writeLog("ResourceManager::loadMusic(): Error! Must provide label for music.");
    return -1;
  }
  if (music[music_count].loadMusic(filename) != 0) {
    failed_music_count++;
    log_manager.writeLog("ResourceManager::loadmusic(): Error! Cannot load music from file '%s'.",
                         filename.c_str());
    return -1;
  }
  music[music_count].setLabel(label);
  log_manager.writeLog(1, "ResourceManager::loadMusic(): Music '%s' successfully loaded.",
                       label.c_str());
  // As with sounds, a failed load never moves the count, so the same slot is tried again by the
  // next loadMusic.
  music_count++;
  return 0;
}

Music *ResourceManager::getMusic(std::string label) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "ResourceManager::getMusic(): Looking for music '%s'.", label.c_str());
  for (int i = 0; i < music_count; i++)
    if (music[i].getLabel() == label)
      return &music[i];
  log_manager.writeLog("ResourceManager::getMusic(): Warning! Music '%s' not found.",
                       label.c_str());
  return nullptr;
}

} // namespace tq
