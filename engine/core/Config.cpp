/*
 * Fills the Config singleton from one key:value text, taken from a given string or from the file
 * that TARQUEL_CONFIG or the default name points to. readConfig turns that file into one string
 * with comment and empty lines dropped; loadConfig hands the string to match for parsing, and
 * applyEntries then looks up each engine key and lets its apply function check and store the
 * value. Empty values, and values an apply function rejects, leave the current setting. A game's
 * own keys are read later from the same stored text through getString and the typed getters, which
 * check the kind and fall back on a wrong one.
 */
#include "core/Config.h"

#include "core/Color.h"
#include "core/LogManager.h"
#include "core/utility.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tq {

const char *const CONFIG_FILENAME = "tq-config.txt";
const char *const LOGFILE_NAME = "tarquel.log";
const char *const FONT_FILENAME = "tq-font.ttf";
const char *const CONFIG_ENVIRONMENT_VARIABLE = "TARQUEL_CONFIG";
const char *const SCENE_GRAPH_SIMPLE = "simple";
const char *const SCENE_GRAPH_GRID = "grid";
const char *const PATH_ESTIMATE_EUCLIDEAN = "euclidean";
const char *const PATH_ESTIMATE_OCTILE = "octile";
const char *const DISPLAY_WINDOW = "window";
const char *const DISPLAY_TERMINAL = "terminal";
const char *const DISPLAY_ENVIRONMENT_VARIABLE = "TARQUEL_DISPLAY";

namespace {

// SFML style bits: the default title bar and close button, and full screen.
const int STYLE_DEFAULT = 5;
const int STYLE_FULLSCREEN = 8;

// The longest frame time whose microseconds the game loop can count in an int.
const int MAX_FRAME_TIME = INT_MAX / 1000;

// atoi takes the leading digits, so "33ms" sets 33 and "fast" sets 0; only an empty value keeps
// the member.
void applyInt(const std::string &value, int &member) {
  if (!value.empty())
    member = std::atoi(value.c_str());
}

void applyFloat(const std::string &value, float &member) {
  if (!value.empty())
    member = static_cast<float>(std::atof(value.c_str()));
}

// Any non-empty value other than exactly "true", such as "True" or "yes", sets false.
void applyBool(const std::string &value, bool &member) {
  if (!value.empty())
    member = value == "true";
}

void applyString(const std::string &value, std::string &member) {
  if (!value.empty())
    member = value;
}

const char *boolText(bool value) {
  return value ? "true" : "false";
}

void warnWrongKind(const char *getter, const std::string &key, const std::string &value,
                   const char *kind, const std::string &fallback) {
  LogManager::getInstance().writeLog("Config::%s(): Warning! '%s' is '%s', not %s; using %s.",
                                     getter, printable(key).c_str(), printable(value).c_str(),
                                     kind, fallback.c_str());
}

} // namespace

Config &Config::getInstance() {
  static Config config;
  return config;
}

std::string Config::readConfig() {
  LogManager &log_manager = LogManager::getInstance();
  // When TARQUEL_CONFIG is set, its value is used as the file name in place of the default.
  const char *from_environment = std::getenv(CONFIG_ENVIRONMENT_VARIABLE);
  std::string filename = from_environment ? from_environment : CONFIG_FILENAME;
  // Cleared first so that a failure from an earlier read does not outlive a read that succeeds.
  read_error.clear();
  // The error_code overloads keep is_directory and exists from throwing; on an error they answer
  // false.
  std::error_code error;
  // A folder opens like a file here and reads as empty; say so rather than use the defaults
  // without a word.
  if (std::filesystem::is_directory(filename, error))
    return failToRead("Config::readConfig(): Error! '" + printable(filename) +
                      "' is a directory, not a file.");
  std::ifstream file(filename);
  if (!file) {
    // No file is an ordinary choice; a file there that cannot be read is not.
    if (std::filesystem::exists(filename, error))
      return failToRead("Config::readConfig(): Error! Cannot read Tarquel configuration file '" +
                        printable(filename) + "'.");
    // Logged at level 1 rather than as an error: read_error stays empty and every setting keeps
    // its current value.
    log_manager.writeLog(1, "Config::readConfig(): Cannot open Tarquel configuration file '%s'.",
                         printable(filename).c_str());
    return "";
  }
  std::string joined;
  std::string line;
  int line_number = 0;
  // readLine reports END once the file is exhausted and TOO_LONG for a line over MAX_LINE_LENGTH;
  // other results leave a usable line in line.
  for (LineRead read = readLine(file, line); read != LineRead::END; read = readLine(file, line)) {
    // Counted before the skips below, so the number in an error matches the file's own count,
    // blank and comment lines included.
    line_number++;
    // One over-long line drops the whole file: the text joined so far is discarded and all
    // settings keep their current values.
    if (read == LineRead::TOO_LONG)
      return failToRead("Config::readConfig(): Error! Line " + toString(line_number) + " of '" +
                        printable(filename) + "' is longer than " +
                        std::to_string(MAX_LINE_LENGTH) + " characters.  File ignored.");
    // Strips the carriage return of a CRLF file so that it does not end up inside a value.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Only a mark in the first column makes a comment.
    if (line.empty() || line[0] == '#')
      continue;
    // No separator is added: lines "frame_time:33," and "headless:true," join as
    // "frame_time:33,headless:true,", so a value ends only at a comma or colon, not at the end of
    // its line.
    joined += line;
  }
  return joined;
}

// The defaults stay; the reason is kept for the log, which has no file yet.
std::string Config::failToRead(const std::string &reason) {
  read_error = reason;
  LogManager::getInstance().writeLog("%s", reason.c_str());
  // Returning empty lets readConfig end with return failToRead(...), and loadConfig then has
  // nothing to parse.
  return "";
}

void Config::loadConfig(std::string text) {
  // A non-empty text is used as it stands and clears read_error, since no file is read; an empty
  // one falls back to the file.
  if (text.empty())
    text = readConfig();
  else
    read_error.clear();
  // Kept so that getString can look the game's own keys up in it later.
  config = text;
  // With nothing to parse every setting keeps its value; parsing an empty text would leave
  // whatever list was parsed last in place for the look-ups.
  if (!config.empty()) {
    // An empty key makes match parse the text; applyEntries then looks keys up with an empty text,
    // in the list parsed here.
    match(config, "");
    applyEntries();
  }
  // The environment outranks the file.
  const char *display_from_environment = std::getenv(DISPLAY_ENVIRONMENT_VARIABLE);
  // Applied after the file's display entry, so TARQUEL_DISPLAY wins; an unsupported value there is
  // logged and the file's choice stays.
  if (display_from_environment)
    applyDisplay(display_from_environment);
}

void Config::applyEntries() {
  // Every apply function leaves its setting alone on an empty value.
  applyFrameTime(match("", "frame_time"));
  applyFloat(match("", "font_scale"), font_scale);
  applyInt(match("", "window_horizontal_pixels"), window_horizontal_pixels);
  applyInt(match("", "window_vertical_pixels"), window_vertical_pixels);
  applyInt(match("", "window_horizontal_chars"), window_horizontal_chars);
  applyInt(match("", "window_vertical_chars"), window_vertical_chars);
  applyWindowColor(match("", "window_background_color"));
  applyWindowStyle(match("", "window_style"));
  applyString(match("", "window_title"), window_title);
  applyBool(match("", "show_mouse"), show_mouse);
  applyBool(match("", "headless"), headless);
  applyString(match("", "font_file"), font_file);
  applyString(match("", "logfile"), logfile);
  applyInt(match("", "random_seed"), random_seed);
  applyBool(match("", "networking"), networking);
  applyInt(match("", "grid_width"), grid_width);
  applyInt(match("", "grid_height"), grid_height);
  applyInt(match("", "quadtree_depth"), quadtree_depth);
  applyInt(match("", "quadtree_threshold"), quadtree_threshold);
  applySceneGraph(match("", "scene_graph"));
  applyPathEstimate(match("", "path_estimate"));
  applyFloat(match("", "network_idle_timeout"), network_idle_timeout);
  applyFloat(match("", "network_close_timeout"), network_close_timeout);
  applyDisplay(match("", "display"));
  applyString(match("", "record_file"), record_file);
  applyString(match("", "replay_file"), replay_file);
  applyFloat(match("", "replay_speed"), replay_speed);
  applyInt(match("", "digest_interval"), digest_interval);
}

void Config::applyFrameTime(const std::string &value) {
  if (value.empty())
    return;
  // Read as long long so that numbers beyond int can still be range-checked. MAX_FRAME_TIME is
  // 2147483: "3000000" is logged and ignored, while 2147483 passes, its 2147483000 microseconds
  // just under INT_MAX.
  const long long milliseconds = std::atoll(value.c_str());
  if (milliseconds < -MAX_FRAME_TIME || milliseconds > MAX_FRAME_TIME) {
    LogManager::getInstance().writeLog(
        "loadConfig(): frame_time %s not in range [%d,%d].  Ignored.", printable(value).c_str(),
        -MAX_FRAME_TIME, MAX_FRAME_TIME);
    return;
  }
  // Parsed again with atoi, which now fits an int because the range check passed.
  applyInt(value, frame_time);
}

void Config::applyWindowColor(const std::string &value) {
  if (value.empty())
    return;
  Color color;
  // Only the eight named colours are accepted; an unknown name is logged and the current colour
  // stays.
  if (colorFromName(value, color) != 0) {
    LogManager::getInstance().writeLog("loadConfig(): Unsupported window color '%s'",
                                       printable(value).c_str());
    return;
  }
  window_background_color = color;
}

void Config::applyWindowStyle(const std::string &value) {
  if (value.empty())
    return;
  // Only these two words count: "fullscreen" sets style bit 8 and "default" bits 1 and 4,
  // replacing whatever bits were there.
  if (value == "fullscreen")
    window_style = STYLE_FULLSCREEN;
  else if (value == "default")
    window_style = STYLE_DEFAULT;
  else
    LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'",
                                       printable(value).c_str());
}

void Config::applySceneGraph(const std::string &value) {
  if (value.empty())
    return;
  if (value == SCENE_GRAPH_SIMPLE || value == SCENE_GRAPH_GRID)
    scene_graph = value;
  else
    LogManager::getInstance().writeLog("loadConfig(): Unsupported scene graph '%s'", value.c_str());
}

void Config::applyPathEstimate(const std::string &value) {
  if (value.empty())
    return;
  if (value == PATH_ESTIMATE_EUCLIDEAN || value == PATH_ESTIMATE_OCTILE)
    path_estimate = value;
  else
    LogManager::getInstance().writeLog("loadConfig(): Unsupported path estimate '%s'",
                                       printable(value).c_str());
}

void Config::applyDisplay(const std::string &value) {
  if (value.empty())
    return;
  if (value == DISPLAY_WINDOW || value == DISPLAY_TERMINAL)
    display = value;
  else
    LogManager::getInstance().writeLog("loadConfig(): Unsupported display '%s'",
                                       printable(value).c_str());
}

void Config::printOut() {
  LogManager &log_manager = LogManager::getInstance();
  const char *dashes = "-----------------------------------";
  log_manager.writeLog(1, "%s", dashes);
  log_manager.writeLog(1, "Tarquel configuration:");
  log_manager.writeLog(1, "  Window horizontal pixels: %d", window_horizontal_pixels);
  log_manager.writeLog(1, "  Window vertical pixels: %d", window_vertical_pixels);
  log_manager.writeLog(1, "  Window horizontal characters: %d", window_horizontal_chars);
  log_manager.writeLog(1, "  Window vertical characters: %d", window_vertical_chars);
  // Printed as the colour's number, for example 4 for blue.
  log_manager.writeLog(1, "  Window background color: %d", window_background_color);
  log_manager.writeLog(1, "  Frame time: %d", frame_time);
  // Any window_style other than STYLE_DEFAULT, not only STYLE_FULLSCREEN, is shown as
  // "fullscreen".
  log_manager.writeLog(1, "  Window style: %s",
                       window_style == STYLE_DEFAULT ? "default" : "fullscreen");
  log_manager.writeLog(1, "  Window title: %s", window_title.c_str());
  log_manager.writeLog(1, "  Show mouse: %s", boolText(show_mouse));
  log_manager.writeLog(1, "  Headless: %s", boolText(headless));
  log_manager.writeLog(1, "  Font file: %s", font_file.c_str());
  log_manager.writeLog(1, "  Log file: %s", logfile.c_str());
  log_manager.writeLog(1, "  Random seed: %d", random_seed);
  log_manager.writeLog(1, "  Networking: %s", boolText(networking));
  log_manager.writeLog(1, "  Grid width: %d", grid_width);
  log_manager.writeLog(1, "  Grid height: %d", grid_height);
  log_manager.writeLog(1, "  Quadtree threshold: %d", quadtree_threshold);
  log_manager.writeLog(1, "  Quadtree depth: %d", quadtree_depth);
  log_manager.writeLog(1, "  Scene graph: %s", scene_graph.c_str());
  log_manager.writeLog(1, "  Path estimate: %s", path_estimate.c_str());
  log_manager.writeLog(1, "  Network idle timeout: %g", network_idle_timeout);
  log_manager.writeLog(1, "  Network close timeout: %g", network_close_timeout);
  log_manager.writeLog(1, "%s", dashes);
}

std::string Config::getString(std::string key, std::string fallback) const {
  // An empty text would look the key up in whatever list was parsed last.
  if (config.empty() || key.empty())
    return fallback;
  // Looks the key up in the stored text; an empty result, from an absent key or an empty value,
  // gives fallback.
  std::string value = match(config, key);
  return value.empty() ? fallback : value;
}

int Config::getInt(std::string key, int fallback) const {
  const std::string value = getString(key, "");
  if (value.empty())
    return fallback;
  char *p_end = nullptr;
  // Reset because strtol sets errno only on failure; a leftover ERANGE from earlier would
  // otherwise reject a good number.
  errno = 0;
  const long number = std::strtol(value.c_str(), &p_end, 10);
  // Rejects trailing text such as "4x", overflow of long, and numbers that fit a long but not an
  // int, such as 3000000000 where long has 64 bits.
  if (*p_end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
    warnWrongKind("getInt", key, value, "a whole number", toString(fallback));
    return fallback;
  }
  return static_cast<int>(number);
}

float Config::getFloat(std::string key, float fallback) const {
  const std::string value = getString(key, "");
  if (value.empty())
    return fallback;
  char *p_end = nullptr;
  // strtof accepts "inf" and "nan" and returns infinity when a number overflows, as for "1e50";
  // isfinite turns all three away.
  const float number = std::strtof(value.c_str(), &p_end);
  if (*p_end != '\0' || !std::isfinite(number)) {
    warnWrongKind("getFloat", key, value, "a number", toString(fallback));
    return fallback;
  }
  return number;
}

bool Config::getBool(std::string key, bool fallback) const {
  const std::string value = getString(key, "");
  // Exact text only: "True" or "1" is logged as the wrong kind and gives fallback.
  if (value == "true")
    return true;
  if (value == "false")
    return false;
  // An empty value means the key is absent or blank, which is not logged.
  if (!value.empty())
    warnWrongKind("getBool", key, value, "true or false", boolText(fallback));
  return fallback;
}

} // namespace tq
