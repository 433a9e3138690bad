#include "graphics/ResourceManager.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "graphics/spriteFile.h"

namespace tq {

namespace {

const char *const HEADER_TAG = "HEADER";
const char *const BODY_TAG = "BODY";
const char *const FOOTER_TAG = "FOOTER";
const char *const FRAMES_KEY = "frames";
const char *const WIDTH_KEY = "width";
const char *const HEIGHT_KEY = "height";
const char *const COLOR_KEY = "color";
const char *const TRANSPARENCY_KEY = "transparency";
const char *const SLOWDOWN_KEY = "slowdown";
const char *const VERSION_KEY = "version";
// The colour name that stands for the sprite's own default, white.
const char *const DEFAULT_COLOR = "default";

// What a sprite file's HEADER says about its sprite.
struct SpriteHeader {
  int frames = -1;
  int width = -1;
  int height = -1;
  std::string color;
  char transparency = 0;
  int slowdown = 0;
};

void advanceLineNumber(int lines) {
  setLineNumber(getLineNumber() + lines);
}

int readRequiredKey(std::deque<std::string> &lines, const char *key, int &value) {
  value = matchLineInt(lines, key);
  if (value != -1)
    return 0;
  LogManager::getInstance().writeLog(
      "ResourceManager::loadSprite(): Error! Missing '%s' in header.", key);
  return -1;
}

void warnNoKey(const char *key) {
  LogManager::getInstance().writeLog(
      5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", key);
}

void logHeader(const SpriteHeader &header) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "\t      Frames: %d", header.frames);
  log_manager.writeLog(5, "\t       Width: %d", header.width);
  log_manager.writeLog(5, "\t      Height: %d", header.height);
  log_manager.writeLog(5, "\t    Slowdown: %d", header.slowdown);
  if (header.transparency != 0)
    log_manager.writeLog(5, "\tTransparency: %c", header.transparency);
  else
    log_manager.writeLog(5, "\tTransparency: (none)");
  log_manager.writeLog(5, "\t       Color: %s", header.color.c_str());
}

int readHeader(std::istream &file, SpriteHeader &header) {
  LogManager &log_manager = LogManager::getInstance();
  std::deque<std::string> lines = readData(file, HEADER_TAG);
  if (lines.empty())
    return -1;
  if (readRequiredKey(lines, FRAMES_KEY, header.frames) != 0 ||
      readRequiredKey(lines, WIDTH_KEY, header.width) != 0 ||
      readRequiredKey(lines, HEIGHT_KEY, header.height) != 0)
    return -1;

  header.color = matchLineStr(lines, COLOR_KEY);
  if (header.color.empty()) {
    warnNoKey(COLOR_KEY);
    header.color = DEFAULT_COLOR;
  }
  std::string transparency = matchLineStr(lines, TRANSPARENCY_KEY);
  if (transparency.empty())
    warnNoKey(TRANSPARENCY_KEY);
  else
    header.transparency = transparency[0];
  header.slowdown = matchLineInt(lines, SLOWDOWN_KEY);
  if (header.slowdown == -1) {
    warnNoKey(SLOWDOWN_KEY);
    header.slowdown = 0;
  }

  if (!lines.empty()) {
    log_manager.writeLog(1, "ResourceManager::loadSprite(): Warning! Unused HEADER lines:");
    for (const std::string &line : lines)
      log_manager.writeLog(1, "\t'%s'", printable(line).c_str());
    advanceLineNumber(static_cast<int>(lines.size()));
  }
  logHeader(header);
  return 0;
}

int readColor(const std::string &name, Color &color) {
  if (name == DEFAULT_COLOR) {
    color = WHITE;
    return 0;
  }
  if (colorFromName(name, color) == 0)
    return 0;
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog("ResourceManager::loadSprite(): Error! Unrecognized color '%s'.",
                       printable(name).c_str());
  log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
  log_manager.writeLog("                    blue, magenta, cyan and white.");
  return -1;
}

std::unique_ptr<Sprite> createSprite(const SpriteHeader &header) {
  std::unique_ptr<Sprite> p_sprite(new (std::nothrow) Sprite(header.frames));
  if (!p_sprite) {
    LogManager::getInstance().writeLog(
        "ResourceManager::loadSprite(): Error! Unable to create Sprite.");
    return nullptr;
  }
  Color color = WHITE;
  if (readColor(header.color, color) != 0)
    return nullptr;
  p_sprite->setWidth(header.width);
  p_sprite->setHeight(header.height);
  p_sprite->setSlowdown(header.slowdown);
  p_sprite->setTransparency(header.transparency);
  p_sprite->setColor(color);
  return p_sprite;
}

int addFrames(Sprite &sprite, std::deque<std::string> &lines, const SpriteHeader &header) {
  LogManager &log_manager = LogManager::getInstance();
  for (int i = 0; i < header.frames; i++) {
    Frame frame = readFrame(lines, header.width, header.height);
    if (frame.getString().empty()) {
      log_manager.writeLog("ResourceManager::loadSprite(): Error! No frame data to add.");
      return -1;
    }
    if (sprite.addFrame(frame) != 0) {
      log_manager.writeLog("ResourceManager::loadSprite(): Error! Cannot add Frame.");
      log_manager.writeLog("\tFramecount is %d, max is %d", sprite.getFrameCount() + 1,
                           header.frames);
      return -1;
    }
  }
  return 0;
}

int checkNoExtraBody(const std::deque<std::string> &lines) {
  if (lines.empty())
    return 0;
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(1, "ResourceManager::loadSprite(): Error! Extra BODY:");
  for (const std::string &line : lines) {
    log_manager.writeLog("\tline %d: %s", getLineNumber(), printable(line).c_str());
    advanceLineNumber(1);
  }
  return -1;
}

std::unique_ptr<Sprite> readBody(std::istream &file, const SpriteHeader &header) {
  std::deque<std::string> lines = readData(file, BODY_TAG);
  if (lines.empty())
    return nullptr;
  std::unique_ptr<Sprite> p_sprite = createSprite(header);
  if (!p_sprite)
    return nullptr;

  // readData has counted the BODY's closing line; the frames count their own lines from here.
  advanceLineNumber(-1);
  if (addFrames(*p_sprite, lines, header) != 0)
    return nullptr;
  advanceLineNumber(1);
  if (checkNoExtraBody(lines) != 0)
    return nullptr;
  return p_sprite;
}

int readFooter(std::istream &file) {
  LogManager &log_manager = LogManager::getInstance();
  std::deque<std::string> lines = readData(file, FOOTER_TAG);
  if (lines.empty())
    return -1;
  if (matchLineStr(lines, VERSION_KEY).empty()) {
    log_manager.writeLog("ResourceManager::loadSprite(): Error! Missing '%s' in FOOTER (line %d).",
                         VERSION_KEY, getLineNumber());
    return -1;
  }
  if (!lines.empty()) {
    log_manager.writeLog(1, "ResourceManager::loadSprite(): Warning! Unused FOOTER lines:");
    for (const std::string &line : lines)
      log_manager.writeLog(1, "\t'%s'", printable(line).c_str());
  }
  return 0;
}

std::unique_ptr<Sprite> readSpriteFile(std::istream &file) {
  SpriteHeader header;
  if (readHeader(file, header) != 0)
    return nullptr;
  std::unique_ptr<Sprite> p_sprite = readBody(file, header);
  if (!p_sprite || readFooter(file) != 0)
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
    for (std::string::size_type start = 0; start < frame_str.size(); start += width)
      log_manager.writeLog(15, "\t%s", frame_str.substr(start, width).c_str());
  }
}

} // namespace

ResourceManager::ResourceManager() : sprite_count(0), sound_count(0), music_count(0) {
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
  sprite_count = 0;
  sound_count = 0;
  music_count = 0;
  Manager::startUp();
  LogManager::getInstance().writeLog(5, "ResourceManager::startUp(): successfully started.");
  return 0;
}

void ResourceManager::shutDown() {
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
  if (sprite_count == MAX_SPRITES) {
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
  if (result != 0) {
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
  beginFile(filename);

  std::unique_ptr<Sprite> p_new_sprite = readSpriteFile(file);
  if (!p_new_sprite)
    return -1;
  p_new_sprite->setLabel(label);
  Sprite &stored = *p_new_sprite;
  storeSprite(std::move(p_new_sprite));
  logFrames(stored);
  return 0;
}

void ResourceManager::storeSprite(std::unique_ptr<Sprite> p_new_sprite) {
  p_sprite[static_cast<std::size_t>(sprite_count)] = std::move(p_new_sprite);
  sprite_count++;
}

Sprite *ResourceManager::getSprite(std::string label) const {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "ResourceManager::getSprite(): Looking for sprite '%s'.", label.c_str());
  for (int i = 0; i < sprite_count; i++) {
    Sprite *p_candidate = p_sprite[static_cast<std::size_t>(i)].get();
    if (p_candidate->getLabel() == label)
      return p_candidate;
  }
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
    log_manager.writeLog(
        "ResourceManager::loadSound(): Error! Unable to add more sounds (max is %d).", MAX_SOUNDS);
    return -1;
  }
  // A failed load leaves the slot free for the next one.
  if (sound[sound_count].loadSound(filename) != 0) {
    log_manager.writeLog("ResourceManager::loadSound(): Error! Cannot load sound from file '%s'.",
                         filename.c_str());
    return -1;
  }
  sound[sound_count].setLabel(label);
  log_manager.writeLog(1, "ResourceManager::loadSound(): Sound '%s' successfully loaded.",
                       label.c_str());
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
    log_manager.writeLog(
        "ResourceManager::loadMusic(): Error! Unable to add more musics (max is %d).", MAX_MUSICS);
    return -1;
  }
  if (label.empty()) {
    log_manager.writeLog("ResourceManager::loadMusic(): Error! Must provide label for music.");
    return -1;
  }
  if (music[music_count].loadMusic(filename) != 0) {
    log_manager.writeLog("ResourceManager::loadmusic(): Error! Cannot load music from file '%s'.",
                         filename.c_str());
    return -1;
  }
  music[music_count].setLabel(label);
  log_manager.writeLog(1, "ResourceManager::loadMusic(): Music '%s' successfully loaded.",
                       label.c_str());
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
