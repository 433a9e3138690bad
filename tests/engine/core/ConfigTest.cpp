/*
 * Tests the Config singleton: its defaults, reading the file named by TARQUEL_CONFIG, and parsing
 * that file's comma-separated key:value entries. It also tests the checks on named and numeric
 * values and the typed getters a game uses for its own keys. loadConfig with empty text reads the
 * file; with other text it parses that text instead. The ConfigFile fixture points TARQUEL_CONFIG
 * at a file in a temporary folder, and its load writes that file and reloads it. A refused value
 * leaves the earlier setting and prints a message, which tests compare exactly on captured stderr
 * after turning off the log time string.
 */
#include "core/Config.h"
#include "core/LogManager.h"
#include "TestSupport.h"
#include "core/utility.h"

#include <gtest/gtest.h>

#include <functional>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A configuration file in a temporary folder, named by TARQUEL_CONFIG.
class ConfigFile : public testing::Test {
protected:
  // Writes text as the configuration file and loads it.
  tq::Config &load(const std::string &text) {
    writeFile(path, text);
    // Empty text makes loadConfig read the configuration file, which TARQUEL_CONFIG names as path
    // for the fixture's lifetime.
    config.loadConfig("");
    return config;
  }

  // Members are built in declaration order, so dir exists before path asks it for a file name, and
  // path is set before config_variable puts it in the environment.
  TempDir dir;
  std::string path = dir.file("tq-config.txt");
  ScopedEnv config_variable{"TARQUEL_CONFIG", path};
  tq::Config &config = tq::Config::getInstance();
};

// These are the values a Config holds when no setting has changed them; style 5 is what
// window_style:default gives, and background 0 is tq::BLACK.
void expectDefaults(const tq::Config &config) {
  EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
  EXPECT_EQ(config.getWindowVerticalPixels(), 768);
  EXPECT_EQ(config.getWindowHorizontalChars(), 80);
  EXPECT_EQ(config.getWindowVerticalChars(), 24);
  EXPECT_EQ(config.getWindowStyle(), 5);
  EXPECT_EQ(config.getWindowBackgroundColor(), 0);
  EXPECT_EQ(config.getFrameTime(), 33);
  EXPECT_FLOAT_EQ(config.getFontScale(), 2.0f);
  EXPECT_EQ(config.getWindowTitle(), "Tarquel");
  EXPECT_FALSE(config.getShowMouse());
  EXPECT_FALSE(config.getHeadless());
  EXPECT_EQ(config.getFontFile(), "tq-font.ttf");
  EXPECT_EQ(config.getLogFile(), "tarquel.log");
  EXPECT_EQ(config.getRandomSeed(), 0);
  EXPECT_FALSE(config.getNetworking());
  EXPECT_EQ(config.getGridWidth(), 20);
  EXPECT_EQ(config.getGridHeight(), 8);
  EXPECT_EQ(config.getSceneGraph(), "grid");
  EXPECT_EQ(config.getPathEstimate(), "euclidean");
  EXPECT_FLOAT_EQ(config.getNetworkIdleTimeout(), 0);
  EXPECT_FLOAT_EQ(config.getNetworkCloseTimeout(), 1);
}

// Every engine key appears once, each entry ending in a comma; the # line and the blank line are
// dropped on reading. The quadtree keys have no getter here and are checked only through printOut.
const char *const FULL_CONFIG = "# Every key, one per line\n"
                                "window_horizontal_pixels:800,\n"
                                "window_vertical_pixels:600,\n"
                                "window_horizontal_chars:96,\n"
                                "window_vertical_chars:40,\n"
                                "window_style:fullscreen,\n"
                                "window_background_color:cyan,\n"
                                "\n"
                                "frame_time:20,\n"
                                "font_scale:1.5,\n"
                                "window_title:Dungeon,\n"
                                "show_mouse:true,\n"
                                "headless:true,\n"
                                "font_file:fonts/mono.ttf,\n"
                                "logfile:game.log,\n"
                                "random_seed:-1,\n"
                                "networking:true,\n"
                                "quadtree_threshold:3,\n"
                                "quadtree_depth:6,\n"
                                "grid_width:12,\n"
                                "grid_height:4,\n"
                                "scene_graph:simple,\n"
                                "path_estimate:octile,\n"
                                "network_idle_timeout:30,\n"
                                "network_close_timeout:0.25,\n";

// Two calls return the same object, so every test here shares one Config.
TEST(Config, IsOneInstanceWithDefaults) {
  EXPECT_EQ(&tq::Config::getInstance(), &tq::Config::getInstance());
  expectDefaults(tq::Config::getInstance());
}

TEST_F(ConfigFile, MissingFileKeepsDefaultsAndNamesTheFileAtLevelOne) {
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  log_manager.setLogLevel(1);
  log_manager.setLogTimeString(false);
  // The level-1 notice names the exact path from TARQUEL_CONFIG and is read back from captured
  // stderr.
  CaptureStderr();
  config.loadConfig("");
  EXPECT_EQ(GetCapturedStderr(),
            "   0 Config::readConfig(): Cannot open Tarquel configuration file '" + path + "'.\n");
  expectDefaults(config);
}

TEST_F(ConfigFile, MissingFileIgnoresAListParsedByAnotherCaller) {
  // tq::match parses a list of its own; a missing file must not leave loadConfig reading that
  // list, so frame_time stays 33 and not 99.
  tq::match("frame_time:99,window_title:Other,", "");
  config.loadConfig("");
  EXPECT_EQ(config.getFrameTime(), 33);
  EXPECT_EQ(config.getWindowTitle(), "Tarquel");
}

TEST_F(ConfigFile, ReadsEveryKey) {
  load(FULL_CONFIG);
  EXPECT_EQ(config.getWindowHorizontalPixels(), 800);
  EXPECT_EQ(config.getWindowVerticalPixels(), 600);
  EXPECT_EQ(config.getWindowHorizontalChars(), 96);
  EXPECT_EQ(config.getWindowVerticalChars(), 40);
  // fullscreen gives style 8, and cyan gives 6, its value as tq::CYAN.
  EXPECT_EQ(config.getWindowStyle(), 8);
  EXPECT_EQ(config.getWindowBackgroundColor(), 6);
  EXPECT_EQ(config.getFrameTime(), 20);
  EXPECT_FLOAT_EQ(config.getFontScale(), 1.5f);
  EXPECT_EQ(config.getWindowTitle(), "Dungeon");
  EXPECT_TRUE(config.getShowMouse());
  EXPECT_TRUE(config.getHeadless());
  EXPECT_EQ(config.getFontFile(), "fonts/mono.ttf");
  EXPECT_EQ(config.getLogFile(), "game.log");
  EXPECT_EQ(config.getRandomSeed(), -1);
  EXPECT_TRUE(config.getNetworking());
  EXPECT_EQ(config.getGridWidth(), 12);
  EXPECT_EQ(config.getGridHeight(), 4);
  EXPECT_EQ(config.getSceneGraph(), "simple");
  EXPECT_EQ(config.getPathEstimate(), "octile");
  EXPECT_FLOAT_EQ(config.getNetworkIdleTimeout(), 30);
  EXPECT_FLOAT_EQ(config.getNetworkCloseTimeout(), 0.25f);
}

TEST_F(ConfigFile, PrintOutWritesEverySettingAtLevelOne) {
  load(FULL_CONFIG);
  ScopedEnv log_variable("TARQUEL_LOG", dir.file("tarquel.log"));
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  // At the default level this first printOut writes nothing, since the file below holds the block
  // once; after setLogLevel(1) the second call writes it. With time strings and step counts off,
  // each log line is exactly the text shown.
  config.printOut();
  log_manager.setLogLevel(1);
  config.printOut();
  log_manager.shutDown();
  EXPECT_EQ(readFile(dir.file("tarquel.log")), "-----------------------------------\n"
                                               "Tarquel configuration:\n"
                                               "  Window horizontal pixels: 800\n"
                                               "  Window vertical pixels: 600\n"
                                               "  Window horizontal characters: 96\n"
                                               "  Window vertical characters: 40\n"
                                               "  Window background color: 6\n"
                                               "  Frame time: 20\n"
                                               "  Window style: fullscreen\n"
                                               "  Window title: Dungeon\n"
                                               "  Show mouse: true\n"
                                               "  Headless: true\n"
                                               "  Font file: fonts/mono.ttf\n"
                                               "  Log file: game.log\n"
                                               "  Random seed: -1\n"
                                               "  Networking: true\n"
                                               "  Grid width: 12\n"
                                               "  Grid height: 4\n"
                                               "  Quadtree threshold: 3\n"
                                               "  Quadtree depth: 6\n"
                                               "  Scene graph: simple\n"
                                               "  Path estimate: octile\n"
                                               "  Network idle timeout: 30\n"
                                               "  Network close timeout: 0.25\n"
                                               "-----------------------------------\n");
}

TEST_F(ConfigFile, LinesAreJoinedWithoutSeparator) {
  // Lines are joined with nothing between them once newlines, carriage returns, comment lines and
  // blank lines are removed. The entry lacking its comma therefore runs into the next one:
  // frame_time's value becomes 33font_scale, ended by the colon, which converts to 33.
  writeFile(path, "frame_time:33\nfont_scale:1.5,\r\n# note\n\nwindow_title:A,\n");
  EXPECT_EQ(config.readConfig(), "frame_time:33font_scale:1.5,window_title:A,");
  config.loadConfig("");
  EXPECT_EQ(config.getFrameTime(), 33);
  // font_scale was swallowed into frame_time's value, so it is never seen as a key and keeps its
  // default 2.0.
  EXPECT_FLOAT_EQ(config.getFontScale(), 2.0f);
  EXPECT_EQ(config.getWindowTitle(), "A");
}

TEST_F(ConfigFile, OnlyColumnOneStartsAComment) {
  load("# frame_time:10,\n  # frame_time:20,\nframe_time:30,\n");
  // The indented line joins the list as a key "#frame_time", so frame_time comes from the last.
  EXPECT_EQ(config.getFrameTime(), 30);
  // Blanks go, so this reads as the single key #commentframe_time, and frame_time keeps the 30
  // from the previous load.
  load("  #comment\nframe_time:40,\n");
  EXPECT_EQ(config.getFrameTime(), 30);
}

TEST_F(ConfigFile, CarriageReturnLineEndsReadLikeNewlines) {
  // Carriage-return line endings leave no stray character in the values.
  load("frame_time:25,\r\nwindow_title:Dungeon,\r\n");
  EXPECT_EQ(config.getFrameTime(), 25);
  EXPECT_EQ(config.getWindowTitle(), "Dungeon");
}

TEST_F(ConfigFile, FirstOfTwoEntriesWins) {
  // When a key appears twice the earlier entry is used, so 50 is never read.
  load("frame_time:25,\nframe_time:50,\n");
  EXPECT_EQ(config.getFrameTime(), 25);
}

TEST_F(ConfigFile, BlanksAreLostAndColonsEndValues) {
  // Blanks inside values are dropped, and a colon ends a value just as a comma does, so My Game
  // becomes MyGame and the path is cut to c.
  load("window_title:My Game,\nfont_file:c:/fonts/a.ttf,\n");
  EXPECT_EQ(config.getWindowTitle(), "MyGame");
  EXPECT_EQ(config.getFontFile(), "c");
}

TEST_F(ConfigFile, NumbersConvertLikeAtoi) {
  // Engine numbers take their leading digits: fast and x give 0, and 30rows gives 30.
  load("frame_time:fast,\nwindow_vertical_chars:30rows,\nfont_scale:x,\n");
  EXPECT_EQ(config.getFrameTime(), 0);
  EXPECT_EQ(config.getWindowVerticalChars(), 30);
  EXPECT_FLOAT_EQ(config.getFontScale(), 0.0f);
}

TEST(Config, BooleansAreTrueOnlyForExactTrue) {
  tq::Config &config = tq::Config::getInstance();
  config.loadConfig("show_mouse:true,headless:true,networking:true,");
  EXPECT_TRUE(config.getShowMouse());
  // True and yes clear their flags, while the empty value after show_mouse: leaves the true set by
  // the previous load.
  config.loadConfig("show_mouse:,headless:yes,networking:True,");
  EXPECT_TRUE(config.getShowMouse());
  EXPECT_FALSE(config.getHeadless());
  EXPECT_FALSE(config.getNetworking());
}

TEST(Config, ColourAndStyleNamesMustBeExact) {
  tq::Config &config = tq::Config::getInstance();
  tq::LogManager::getInstance().setLogTimeString(false);
  config.loadConfig("window_background_color:yellow,window_style:fullscreen,");
  EXPECT_EQ(config.getWindowBackgroundColor(), 3);
  EXPECT_EQ(config.getWindowStyle(), 8);
  CaptureStderr();
  // A wrong-case colour and an unknown style are each reported, and both earlier values, 3 and 8,
  // stay.
  config.loadConfig("window_background_color:Yellow,window_style:windowed,");
  EXPECT_EQ(GetCapturedStderr(), "   0 loadConfig(): Unsupported window color 'Yellow'\n"
                                 "   0 loadConfig(): Unsupported window style 'windowed'\n");
  EXPECT_EQ(config.getWindowBackgroundColor(), 3);
  EXPECT_EQ(config.getWindowStyle(), 8);
  config.loadConfig("window_style:default,");
  EXPECT_EQ(config.getWindowStyle(), 5);
}

TEST(Config, SceneGraphIsSimpleOrGrid) {
  tq::Config &config = tq::Config::getInstance();
  tq::LogManager::getInstance().setLogTimeString(false);
  config.loadConfig("scene_graph:simple,");
  EXPECT_EQ(config.getSceneGraph(), "simple");
  CaptureStderr();
  // Only the lower-case names simple and grid are accepted; Grid and quadtree are reported, and
  // simple stays.
  config.loadConfig("scene_graph:Grid,");
  config.loadConfig("scene_graph:quadtree,");
  EXPECT_EQ(GetCapturedStderr(), "   0 loadConfig(): Unsupported scene graph 'Grid'\n"
                                 "   0 loadConfig(): Unsupported scene graph 'quadtree'\n");
  EXPECT_EQ(config.getSceneGraph(), "simple");
  config.loadConfig("scene_graph:grid,");
  EXPECT_EQ(config.getSceneGraph(), "grid");
}

TEST(Config, PathEstimateIsEuclideanOrOctile) {
  tq::Config &config = tq::Config::getInstance();
  tq::LogManager::getInstance().setLogTimeString(false);
  config.loadConfig("path_estimate:octile,");
  EXPECT_EQ(config.getPathEstimate(), "octile");
  CaptureStderr();
  // An unknown estimate is reported, and octile stays.
  config.loadConfig("path_estimate:manhattan,");
  EXPECT_EQ(GetCapturedStderr(), "   0 loadConfig(): Unsupported path estimate 'manhattan'\n");
  EXPECT_EQ(config.getPathEstimate(), "octile");
  config.loadConfig("path_estimate:euclidean,");
  EXPECT_EQ(config.getPathEstimate(), "euclidean");
}

TEST(Config, DisplayIsWindowOrTerminalAndTheEnvironmentOverridesTheFile) {
  tq::Config &config = tq::Config::getInstance();
  tq::LogManager::getInstance().setLogTimeString(false);
  // Without any setting the display is window; only window and terminal are accepted.
  EXPECT_EQ(config.getDisplay(), "window");
  config.loadConfig("display:terminal,");
  EXPECT_EQ(config.getDisplay(), "terminal");
  CaptureStderr();
  config.loadConfig("display:tty,");
  EXPECT_EQ(GetCapturedStderr(), "   0 loadConfig(): Unsupported display 'tty'\n");
  EXPECT_EQ(config.getDisplay(), "terminal");
  {
    ScopedEnv display_variable("TARQUEL_DISPLAY", "window");
    // TARQUEL_DISPLAY outranks the display entry in the given text while it is set.
    config.loadConfig("display:terminal,");
    EXPECT_EQ(config.getDisplay(), "window");
  }
  // Without a file at all, the environment still chooses.
  ScopedEnv config_variable("TARQUEL_CONFIG", "/nonexistent-tarquel-dir/tq-config.txt");
  ScopedEnv display_variable("TARQUEL_DISPLAY", "terminal");
  // The config path points into a folder that does not exist, so no file is read, yet the display
  // still follows TARQUEL_DISPLAY.
  config.loadConfig("");
  EXPECT_EQ(config.getDisplay(), "terminal");
}

TEST(Config, GivenTextIsUsedInsteadOfTheFile) {
  ScopedEnv config_variable("TARQUEL_CONFIG", "/nonexistent-tarquel-dir/tq-config.txt");
  tq::Config &config = tq::Config::getInstance();
  // With the path unreadable, the given text alone supplies frame_time, and the unknown key is
  // ignored without disturbing other settings.
  config.loadConfig("frame_time:16, unknown_key:1,");
  EXPECT_EQ(config.getFrameTime(), 16);
  EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
}

// A frame time whose microseconds an int cannot hold would overflow the loop's pacing.
TEST(Config, FrameTimeBeyondWhatTheLoopCanCountIsRefused) {
  struct Case {
    const char *value;
    int frame_time;
    bool refused;
  };
  // 2147483 milliseconds is 2147483000 microseconds, still below the int maximum 2147483647, while
  // 2147484 or 2183648 would go past it. The lower bound mirrors this, and 0 is accepted.
  const Case cases[] = {
      {"2183648", 33, true},  {"2147483", 2147483, false},        {"-2147483", -2147483, false},
      {"-2147484", 33, true}, {"99999999999999999999", 33, true}, {"0", 0, false},
  };
  tq::Config &config = tq::Config::getInstance();
  tq::LogManager::getInstance().setLogTimeString(false);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    // Each case starts from 33, so a refused value shows as 33 instead of the previous case's
    // result.
    config.loadConfig("frame_time:33,");
    CaptureStderr();
    config.loadConfig(std::string("frame_time:") + c.value + ",");
    // The message names the value as written, even the twenty-digit one, which is refused rather
    // than wrapped.
    EXPECT_EQ(GetCapturedStderr(), c.refused
                                       ? std::string("   0 loadConfig(): frame_time ") + c.value +
                                             " not in range [-2147483,2147483].  Ignored.\n"
                                       : "");
    EXPECT_EQ(config.getFrameTime(), c.frame_time);
  }
}

// Files that are no configuration: each is reported, and the defaults stay.
TEST_F(ConfigFile, FolderOrEndlessLineIsReportedAndKeepsTheDefaults) {
  tq::LogManager::getInstance().setLogTimeString(false);
  {
    // A directory in TARQUEL_CONFIG is named in its own error.
    ScopedEnv folder("TARQUEL_CONFIG", dir.path());
    CaptureStderr();
    config.loadConfig("");
    EXPECT_EQ(GetCapturedStderr(), "   0 Config::readConfig(): Error! '" + dir.path() +
                                       "' is a directory, not a file.\n");
  }
  {
    // /dev/zero never delivers a newline, so reading stops at the 65536-character line limit.
    ScopedEnv endless("TARQUEL_CONFIG", "/dev/zero");
    CaptureStderr();
    config.loadConfig("");
    EXPECT_EQ(GetCapturedStderr(), "   0 Config::readConfig(): Error! Line 1 of '/dev/zero' is "
                                   "longer than 65536 characters.  File ignored.\n");
  }
  // A real file whose second line is 70000 characters long is ignored whole, so even its valid
  // frame_time:20 is lost and the defaults remain.
  load("frame_time:20,\n" + std::string(70000, 'a') + "\n");
  expectDefaults(config);
}

// A game's own keys come from the same file; each getter checks the kind of its value.
TEST_F(ConfigFile, GameKeysAreReadWithEachGetterAndTheirFallbacks) {
  load("frame_time:20,\n"
       "best_score_file:best.txt,\n"
       "ghosts:4,\n"
       "ghost_speed:0.5,\n"
       "sound:false,\n"
       "music:true,\n"
       "lives:-2,\n"
       "empty:,\n");
  EXPECT_EQ(config.getFrameTime(), 20);
  // Each getter takes a key and a fallback; a present value of the right kind wins over the
  // fallback.
  EXPECT_EQ(config.getString("best_score_file", "scores.txt"), "best.txt");
  EXPECT_EQ(config.getInt("ghosts", 3), 4);
  EXPECT_EQ(config.getInt("lives", 3), -2);
  EXPECT_FLOAT_EQ(config.getFloat("ghost_speed", 0.25f), 0.5f);
  // getFloat accepts the whole number 4 as 4.0.
  EXPECT_FLOAT_EQ(config.getFloat("ghosts", 0.25f), 4.0f);
  EXPECT_FALSE(config.getBool("sound", true));
  EXPECT_TRUE(config.getBool("music", false));
  // Engine keys can be read the same way.
  EXPECT_EQ(config.getInt("frame_time", 0), 20);

  // A missing key, an empty value, a prefix of a real key and the empty name all give the
  // fallback, so best_score does not match best_score_file.
  for (const char *absent : {"missing", "empty", "best_score", ""}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(config.getString(absent, "fallback"), "fallback");
    EXPECT_EQ(config.getInt(absent, 7), 7);
    EXPECT_FLOAT_EQ(config.getFloat(absent, 1.5f), 1.5f);
    EXPECT_TRUE(config.getBool(absent, true));
  }
}

TEST_F(ConfigFile, GameValueOfTheWrongKindIsLoggedAndGivesTheFallback) {
  load("speed:fast,\n"
       "ghosts:4.5,\n"
       "huge:99999999999,\n"
       "ratio:1.5x,\n"
       "forever:inf,\n"
       "sound:yes,\n");
  tq::LogManager::getInstance().setLogTimeString(false);
  struct Case {
    std::function<bool()> read;
    const char *line;
  };
  // getInt refuses fractions and numbers past the int range such as 99999999999, getFloat refuses
  // trailing text and inf, and getBool accepts only true or false. Each refusal logs one warning
  // naming the key, the value and the fallback, then returns the fallback.
  const Case cases[] = {
      {[&] { return config.getInt("speed", 3) == 3; },
       "Config::getInt(): Warning! 'speed' is 'fast', not a whole number; using 3."},
      {[&] { return config.getInt("ghosts", 3) == 3; },
       "Config::getInt(): Warning! 'ghosts' is '4.5', not a whole number; using 3."},
      {[&] { return config.getInt("huge", -1) == -1; },
       "Config::getInt(): Warning! 'huge' is '99999999999', not a whole number; using -1."},
      {[&] { return config.getFloat("ratio", 0.5f) == 0.5f; },
       "Config::getFloat(): Warning! 'ratio' is '1.5x', not a number; using 0.5."},
      {[&] { return config.getFloat("forever", 2) == 2; },
       "Config::getFloat(): Warning! 'forever' is 'inf', not a number; using 2."},
      {[&] { return config.getBool("sound", true); },
       "Config::getBool(): Warning! 'sound' is 'yes', not true or false; using true."},
  };
  // Each read must give its fallback and leave exactly its own warning line on stderr.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    CaptureStderr();
    EXPECT_TRUE(c.read());
    EXPECT_EQ(GetCapturedStderr(), std::string("   0 ") + c.line + "\n");
  }
}

TEST_F(ConfigFile, GameKeysDoNotDisturbTheEngineKeysOrAnotherCallersList) {
  load("window_title:Chase,\nghosts:4,\n");
  // tq::match parses a separate list between loading and reading; the getters still read the
  // file's values, and a from that other list stays unknown to Config.
  tq::match("a:1,b:2", "");
  EXPECT_EQ(config.getInt("ghosts", 0), 4);
  EXPECT_EQ(config.getWindowTitle(), "Chase");
  EXPECT_EQ(config.getString("a", "none"), "none");
}

} // namespace
