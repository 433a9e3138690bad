#pragma once
// The engine's settings: built-in defaults, replaced by the keys of one key:value
// configuration file read at start-up. The single instance is created on first use.
#include <string>

namespace tq {

// Default file names, all in the working directory: the configuration file (read when
// TARQUEL_CONFIG is not set), the log file and the font file.
extern const char *const CONFIG_FILENAME;
extern const char *const LOGFILE_NAME;
extern const char *const FONT_FILENAME;
// Environment variable naming another configuration file.
extern const char *const CONFIG_ENVIRONMENT_VARIABLE;
// The values of scene_graph: plain lists, or lists with a grid of buckets for collision queries.
extern const char *const SCENE_GRAPH_SIMPLE;
extern const char *const SCENE_GRAPH_GRID;
// The values of path_estimate: how a path search guesses the distance left to its goal. The
// straight line, or the octile distance, which expands fewer cells in open rooms but settles
// ties between equally short paths differently.
extern const char *const PATH_ESTIMATE_EUCLIDEAN;
extern const char *const PATH_ESTIMATE_OCTILE;
// The values of display: the desktop window, or the text terminal the game was started in.
extern const char *const DISPLAY_WINDOW;
extern const char *const DISPLAY_TERMINAL;
// Environment variable choosing the display over the configuration file.
extern const char *const DISPLAY_ENVIRONMENT_VARIABLE;

class Config {
public:
  static Config &getInstance();

  // Takes the settings from text, or from the configuration file when text is empty.
  // Keys that are absent keep their current values.
  void loadConfig(std::string text);
  // The configuration file's lines joined without separator (comments and empty lines left
  // out), or an empty string if the file cannot be opened.
  std::string readConfig();
  // Writes every setting to the log at level 1.
  void printOut();
  // Why the last configuration file that exists could not be read, or empty.
  std::string getReadError() const { return read_error; }

  int getWindowHorizontalPixels() const { return window_horizontal_pixels; }
  int getWindowVerticalPixels() const { return window_vertical_pixels; }
  int getWindowHorizontalChars() const { return window_horizontal_chars; }
  int getWindowVerticalChars() const { return window_vertical_chars; }
  int getWindowStyle() const { return window_style; }
  int getWindowBackgroundColor() const { return window_background_color; }
  int getFrameTime() const { return frame_time; }
  float getFontScale() const { return font_scale; }
  std::string getWindowTitle() const { return window_title; }
  bool getShowMouse() const { return show_mouse; }
  bool getHeadless() const { return headless; }
  std::string getFontFile() const { return font_file; }
  std::string getLogFile() const { return logfile; }
  int getRandomSeed() const { return random_seed; }
  bool getNetworking() const { return networking; }
  int getGridWidth() const { return grid_width; }
  int getGridHeight() const { return grid_height; }
  std::string getSceneGraph() const { return scene_graph; }
  std::string getPathEstimate() const { return path_estimate; }
  // Seconds a connection may send nothing before it is closed; 0 keeps it forever.
  float getNetworkIdleTimeout() const { return network_idle_timeout; }
  // Seconds that closing a connection may spend sending what is still queued for its peer.
  float getNetworkCloseTimeout() const { return network_close_timeout; }
  std::string getDisplay() const { return display; }
  // Recording and replaying a run: the files (empty for none), how fast a replay runs (1 real
  // time, 0 without sleeping) and how many steps apart the world's digests are.
  std::string getRecordFile() const { return record_file; }
  std::string getReplayFile() const { return replay_file; }
  float getReplaySpeed() const { return replay_speed; }
  int getDigestInterval() const { return digest_interval; }

  // A game's own settings, read from the same file as the engine's: the value of key, or
  // fallback when the key is absent or has an empty value. A value of the wrong kind is logged
  // and gives fallback. Keys the engine does not know are kept for these getters. Like every
  // value, a game's value loses its blanks and ends at the next comma or colon.
  //   best_score_file:best.txt,   ->  getString("best_score_file", "scores.txt") is "best.txt"
  //   ghosts:4,                   ->  getInt("ghosts", 3) is 4
  //   ghost_speed:0.5,            ->  getFloat("ghost_speed", 0.25f) is 0.5
  //   sound:false,                ->  getBool("sound", true) is false
  std::string getString(std::string key, std::string fallback) const;
  // A decimal whole number that fits an int, with an optional sign.
  int getInt(std::string key, int fallback) const;
  // A finite decimal number, such as 2, -0.5 or 1e3.
  float getFloat(std::string key, float fallback) const;
  // Exactly "true" or "false".
  bool getBool(std::string key, bool fallback) const;

private:
  Config() = default;
  Config(const Config &) = delete;
  Config &operator=(const Config &) = delete;

  std::string failToRead(const std::string &reason);
  void applyEntries();
  void applyFrameTime(const std::string &value);
  void applyWindowColor(const std::string &value);
  void applyWindowStyle(const std::string &value);
  void applySceneGraph(const std::string &value);
  void applyPathEstimate(const std::string &value);
  void applyDisplay(const std::string &value);

  std::string config;
  std::string read_error;
  int window_horizontal_pixels = 1024;
  int window_vertical_pixels = 768;
  int window_horizontal_chars = 80;
  int window_vertical_chars = 24;
  // SFML style bits: title bar (1) and close button (4).
  int window_style = 5;
  int window_background_color = 0;
  int frame_time = 33;
  float font_scale = 2.0f;
  std::string window_title = "Tarquel";
  bool show_mouse = false;
  bool headless = false;
  std::string font_file = FONT_FILENAME;
  std::string logfile = LOGFILE_NAME;
  int random_seed = 0;
  bool networking = false;
  int quadtree_threshold = 1;
  int quadtree_depth = 10;
  int grid_width = 20;
  int grid_height = 8;
  std::string scene_graph = SCENE_GRAPH_GRID;
  std::string path_estimate = PATH_ESTIMATE_EUCLIDEAN;
  float network_idle_timeout = 0;
  float network_close_timeout = 1;
  std::string display = DISPLAY_WINDOW;
  std::string record_file;
  std::string replay_file;
  float replay_speed = 1.0f;
  int digest_interval = 30;
};

} // namespace tq
