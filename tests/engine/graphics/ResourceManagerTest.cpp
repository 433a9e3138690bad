/*
 * Tests ResourceManager: loading sprites from text files with HEADER, BODY and FOOTER sections,
 * then sounds and music made from a generated tone WAV. Sprite tests compare the exact log of each
 * load: the header trace on success, the defaults and warnings for partial headers, and the error
 * lines with file line numbers for broken or hostile files, all framed by the "Loading sprite" and
 * "not loaded" lines. Other tests check the capacity limits of 1000 sprites, 100 sounds and 50
 * tracks, lookup of the first sprite with a label, one warning per missing label per run, failure
 * counters, and refusal while the manager is stopped. Both fixtures start the log and then the
 * manager, and shut them down in the reverse order. watchLog limits logLines() to the lines
 * written after it.
 */
#include "graphics/ResourceManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/LogManager.h"
#include "graphics/Sprite.h"

using namespace tq;

namespace {

// TQ_TEST_DATA_DIR is defined by the build and names the directory that holds the sprite fixtures.
std::string spriteFile(const std::string &name) {
  return std::string(TQ_TEST_DATA_DIR) + "/sprites/" + name;
}

// A started resource manager whose log lines, bare, go to a scratch file.
class SpriteLoading : public testing_support::LoggedTest {
protected:
  // The log has to run before the manager so that the manager's lines have somewhere to go. An
  // ASSERT failure here ends the test before its body runs.
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    ASSERT_EQ(log_manager.startUp(), 0);
    ASSERT_EQ(ResourceManager::getInstance().startUp(), 0);
  }
  void TearDown() override {
    ResourceManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
  // The log lines written from now on, at this threshold.
  void watchLog(int level) {
    LogManager::getInstance().setLogLevel(level);
    markLog();
  }
};

// At level 15 the full trace appears: the file is opened, its header values are listed, and each
// frame's rows are printed with a leading tab.
TEST_F(SpriteLoading, ExampleLoadsAsAGreenTwoFrameSprite) {
  watchLog(15);
  std::string file = spriteFile("example.txt");
  ASSERT_EQ(ResourceManager::getInstance().loadSprite(file, "example"), 0);

  const std::vector<std::string> expected = {
      "ResourceManager::loadSprite(): Loading sprite '" + file + "'.",
      "ResourceManager::loadSprite(): Opened file '" + file + "'.",
      "\t      Frames: 2",
      "\t       Width: 3",
      "\t      Height: 2",
      "\t    Slowdown: 4",
      "\tTransparency: #",
      "\t       Color: green",
      "Sprite 'example' frames:",
      "Frame 1:",
      "\t#o#",
      "\t/#\\",
      "Frame 2:",
      "\t#O#",
      "\t\\#/",
      "ResourceManager::loadSprite(): Sprite 'example' loaded.",
  };
  EXPECT_EQ(logLines(), expected);

  Sprite *p_sprite = ResourceManager::getInstance().getSprite("example");
  ASSERT_NE(p_sprite, nullptr);
  EXPECT_EQ(p_sprite->getLabel(), "example");
  EXPECT_EQ(p_sprite->getColor(), GREEN);
  EXPECT_EQ(p_sprite->getWidth(), 3);
  EXPECT_EQ(p_sprite->getHeight(), 2);
  EXPECT_EQ(p_sprite->getSlowdown(), 4);
  EXPECT_EQ(p_sprite->getTransparency(), '#');
  EXPECT_EQ(p_sprite->getFrameCount(), 2);
  // A frame keeps its rows joined into one string: "#o#" followed by "/#\" gives 3 × 2 = 6
  // characters.
  EXPECT_EQ(p_sprite->getFrame(0).getString(), "#o#/#\\");
  EXPECT_EQ(p_sprite->getFrame(1).getString(), "#O#\\#/");
  EXPECT_EQ(ResourceManager::getInstance().getSpriteCount(), 1);
}

// Each file loads even when its header is partial. A missing color becomes WHITE, and a missing
// transparency or slowdown becomes 0, each with its own warning in the order color, transparency,
// slowdown. Keys written out of form count as missing, and a second "frames" line only draws a
// warning from matchLineInt. HEADER and FOOTER lines that no key uses are listed, each quoted on
// its own tab-led line.
TEST_F(SpriteLoading, SpritesThatLoadTakeTheirHeaderOrItsDefaults) {
  struct Case {
    const char *file;
    Color color;
    char transparency;
    int slowdown;
    int frames;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"example-crlf.txt", GREEN, '#', 4, 2, {}},
      {"no-optional-keys.txt",
       WHITE,
       0,
       0,
       2,
       {"ResourceManager::loadSprite(): Warning! No 'color' in header.",
        "ResourceManager::loadSprite(): Warning! No 'transparency' in header.",
        "ResourceManager::loadSprite(): Warning! No 'slowdown' in header."}},
      {"color-default.txt", WHITE, '#', 4, 2, {}},
      {"keys-out-of-form.txt",
       WHITE,
       0,
       0,
       2,
       {"ResourceManager::loadSprite(): Warning! No 'color' in header.",
        "ResourceManager::loadSprite(): Warning! No 'transparency' in header.",
        "ResourceManager::loadSprite(): Warning! No 'slowdown' in header."}},
      {"frames-twice.txt",
       WHITE,
       0,
       0,
       2,
       {"matchLineInt(): Warning! 'frames 2' matches multiple lines.",
        "ResourceManager::loadSprite(): Warning! No 'color' in header.",
        "ResourceManager::loadSprite(): Warning! No 'transparency' in header.",
        "ResourceManager::loadSprite(): Warning! No 'slowdown' in header."}},
      {"unused-lines.txt",
       GREEN,
       '#',
       4,
       2,
       {"ResourceManager::loadSprite(): Warning! Unused HEADER lines:", "\t'author someone'",
        "ResourceManager::loadSprite(): Warning! Unused FOOTER lines:", "\t'date today'"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    watchLog(5);
    ASSERT_EQ(ResourceManager::getInstance().loadSprite(spriteFile(c.file), c.file), 0);
    Sprite *p_sprite = ResourceManager::getInstance().getSprite(c.file);
    ASSERT_NE(p_sprite, nullptr);
    EXPECT_EQ(p_sprite->getColor(), c.color);
    EXPECT_EQ(p_sprite->getTransparency(), c.transparency);
    EXPECT_EQ(p_sprite->getSlowdown(), c.slowdown);
    EXPECT_EQ(p_sprite->getFrameCount(), c.frames);
    // All the fixture files share the example's second frame, so this also shows the body was read
    // correctly.
    EXPECT_EQ(p_sprite->getFrame(1).getString(), "#O#\\#/");

    std::vector<std::string> warnings;
    // Keeps the warning lines and the tab-quoted unused lines that follow them. rfind(..., 0) == 0
    // is a starts-with test.
    for (const std::string &line : logLines())
      if (line.find("Warning!") != std::string::npos || line.rfind("\t'", 0) == 0)
        warnings.push_back(line);
    EXPECT_EQ(warnings, c.warnings);
  }
}

// Every broken file makes loadSprite return -1, logs its errors between the "Loading sprite" and
// "not loaded" lines, and stores no sprite. At level 0 the "Opened file" line does not appear,
// although the level-1 test below sees it.
TEST_F(SpriteLoading, BrokenFilesAreReportedWithTheirFileLinesAndNotStored) {
  const std::string no_frame_data = "ResourceManager::loadSprite(): Error! No frame data to add.";
  const std::vector<std::string> extra_body = {"\tline 10: #o#",  "\tline 11: /#\\",
                                               "\tline 12: end",  "\tline 13: #O#",
                                               "\tline 14: \\#/", "\tline 15: end"};
  // Takes first by value, so the lists passed in stay unchanged.
  auto followedBy = [](std::vector<std::string> first, const std::vector<std::string> &then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no-such-file.txt",
       {"ResourceManager::loadSprite(): Error! Cannot open file '" +
        spriteFile("no-such-file.txt") + "'."}},
      {"no-final-newline.txt",
       {"getLine(): Error! Unexpected end of file.",
        "readData(): Error! Never encountered '</FOOTER>'."}},
      {"bad-opening.txt", {"readData(): Error line 1! Expected '<HEADER>', have '<HEAD>'."}},
      {"binary.txt",
       {"getLine(): Error! Unexpected end of file.",
        "readData(): Error line 1! Expected '<HEADER>', have ''."}},
      {"empty-header.txt", {}},
      {"missing-width.txt", {"ResourceManager::loadSprite(): Error! Missing 'width' in header."}},
      {"color-capital.txt",
       {"ResourceManager::loadSprite(): Error! Unrecognized color 'Green'.",
        "  Valid colors are: black, red, green, yellow,",
        "                    blue, magenta, cyan and white."}},
      {"empty-line-in-body.txt", {"readData(): Error! Never encountered '</BODY>'."}},
      {"truncated-body.txt",
       {"getLine(): Error! Unexpected end of file.",
        "readData(): Error! Never encountered '</BODY>'."}},
      {"footer-before-body.txt", {"readData(): Error line 9! Expected '<BODY>', have '<FOOTER>'."}},
      {"row-too-long.txt",
       {"\tError! Line 11: Line length is 4 (frame width is 3).", "\tLine 11: '/#\\x'",
        no_frame_data}},
      {"row-too-long-after-unused.txt",
       {"\tError! Line 12: Line length is 4 (frame width is 3).", "\tLine 12: '/#\\x'",
        no_frame_data}},
      {"missing-end.txt", {"\tError! Line 12: Expected 'end'.", "\tLine 12: 'fin'", no_frame_data}},
      {"missing-frame.txt", {"\tError! Line 13: No more frame data.", no_frame_data}},
      {"zero-frames.txt", extra_body},
      {"non-numeric-frames.txt", extra_body},
      {"negative-frames.txt",
       followedBy({"Sprite::Sprite(): Error! Unable to allocate -3 frames."}, extra_body)},
      {"huge-frames.txt", {"\tError! Line 16: No more frame data.", no_frame_data}},
      {"huge-width.txt",
       {"\tError! Line 10: Line length is 3 (frame width is 2147483647).", "\tLine 10: '#o#'",
        no_frame_data}},
      {"negative-height.txt",
       {"\tError! Line 10: Expected 'end'.", "\tLine 10: '#o#'", no_frame_data}},
      {"huge-height.txt", {"\tError! Line 16: No more frame data.", no_frame_data}},
      {"key-alone.txt",
       {"\tline 8: #o#", "\tline 9: /#\\", "\tline 10: end", "\tline 11: #O#", "\tline 12: \\#/",
        "\tline 13: end"}},
      {"missing-version.txt",
       {"ResourceManager::loadSprite(): Error! Missing 'version' in FOOTER (line 18)."}},
  };
  ResourceManager &resources = ResourceManager::getInstance();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    watchLog(0);
    std::string file = spriteFile(c.file);
    // Each sprite gets the file's own name as its label, so the count check below shows that no
    // failed file left a sprite behind.
    EXPECT_EQ(resources.loadSprite(file, c.file), -1);

    std::vector<std::string> expected = {"ResourceManager::loadSprite(): Loading sprite '" + file +
                                         "'."};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("ResourceManager::loadSprite(): Sprite '" + c.file + "' not loaded.");
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(resources.getSpriteCount(), 0);
  }
}

// Files no sprite editor makes: each fails at once, with a message that names the line and shows
// what is wrong with it.
TEST_F(SpriteLoading, HostileFilesFailQuicklyWithAClearMessage) {
  // The first three hostile files are built from example.txt in the scratch directory.
  const std::string example = testing_support::readFile(spriteFile("example.txt"));
  const std::string crcrlf_file = dir.file("cr-cr-lf.txt");
  std::string crcrlf;
  for (char c : example)
    crcrlf += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
  testing_support::writeFile(crcrlf_file, crcrlf);
  const std::string wide_file = dir.file("wide-row.txt");
  std::string wide = example;
  // The first row of the first frame becomes 300 characters long. The error line shows the first
  // 200 of them and then the total length.
  wide.replace(wide.find("#o#"), 3, std::string(300, 'w'));
  testing_support::writeFile(wide_file, wide);
  const std::string endless_file = dir.file("endless.txt");
  testing_support::writeFile(endless_file, "<HEADER>\n" + std::string(200000, 'x'));

  struct Case {
    std::string file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"/dev/zero",
       {"getLine(): Error! Line 1 of '/dev/zero' is longer than 65536 characters.",
        "readData(): Error line 1! Expected '<HEADER>', have ''."}},
      {endless_file,
       {"getLine(): Error! Line 2 of '" + endless_file + "' is longer than 65536 characters.",
        "readData(): Error! Never encountered '</HEADER>'."}},
      {dir.path(),
       {"ResourceManager::loadSprite(): Error! Cannot open file '" + dir.path() + "'."}},
      {crcrlf_file, {"readData(): Error line 1! Expected '<HEADER>', have '<HEADER>\\r'."}},
      {wide_file,
       {"\tError! Line 10: Line length is 300 (frame width is 3).",
        "\tLine 10: '" + std::string(200, 'w') + "...(300 characters)'",
        "ResourceManager::loadSprite(): Error! No frame data to add."}},
  };
  ResourceManager &resources = ResourceManager::getInstance();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    watchLog(1);
    EXPECT_EQ(resources.loadSprite(c.file, "hostile"), -1);
    std::vector<std::string> expected = {"ResourceManager::loadSprite(): Loading sprite '" +
                                         c.file + "'."};
    // A directory cannot be opened, so its log has no "Opened file" line.
    if (c.file != dir.path())
      expected.push_back("ResourceManager::loadSprite(): Opened file '" + c.file + "'.");
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("ResourceManager::loadSprite(): Sprite 'hostile' not loaded.");
    EXPECT_EQ(logLines(), expected);
  }
}

// Fills all MAX_SPRITES slots, then checks that the next load is refused, the count stays at the
// limit and the last sprite stored is intact.
TEST_F(SpriteLoading, ThousandSpritesFitAndTheNextIsRefused) {
  ResourceManager &resources = ResourceManager::getInstance();
  std::string file = spriteFile("example.txt");
  for (int i = 0; i < MAX_SPRITES; i++)
    ASSERT_EQ(resources.loadSprite(file, "sprite" + std::to_string(i)), 0);

  watchLog(0);
  EXPECT_EQ(resources.loadSprite(file, "one too many"), -1);
  const std::vector<std::string> expected = {
      "ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is 1000).",
      "ResourceManager::loadSprite(): Sprite 'one too many' not loaded."};
  EXPECT_EQ(logLines(), expected);
  EXPECT_EQ(resources.getSpriteCount(), MAX_SPRITES);
  ASSERT_NE(resources.getSprite("sprite999"), nullptr);
  EXPECT_EQ(resources.getSprite("sprite999")->getFrameCount(), 2);
}

// Both files are stored under "twice". Lookup returns the first, the green example rather than the
// white color-default. Lookup is case-sensitive, so "Twice" is not found.
TEST_F(SpriteLoading, LookupFindsTheFirstSpriteWithTheLabel) {
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.loadSprite(spriteFile("example.txt"), "twice"), 0);
  ASSERT_EQ(resources.loadSprite(spriteFile("color-default.txt"), "twice"), 0);
  ASSERT_NE(resources.getSprite("twice"), nullptr);
  EXPECT_EQ(resources.getSprite("twice")->getColor(), GREEN);

  watchLog(0);
  EXPECT_EQ(resources.getSprite("Twice"), nullptr);
  EXPECT_EQ(logLines(), std::vector<std::string>{
                            "ResourceManager::getSprite(): Warning! Sprite 'Twice' not found."});
}

// Hundreds of objects asking for a sprite that did not load give one line per label.
TEST_F(SpriteLoading, LabelLookedUpInVainIsReportedOnce) {
  ResourceManager &resources = ResourceManager::getInstance();
  watchLog(0);
  for (int i = 0; i < 300; i++) {
    EXPECT_EQ(resources.getSprite("wall"), nullptr);
    EXPECT_EQ(resources.getSprite("door"), nullptr);
  }
  const std::vector<std::string> expected = {
      "ResourceManager::getSprite(): Warning! Sprite 'wall' not found.",
      "ResourceManager::getSprite(): Warning! Sprite 'door' not found."};
  EXPECT_EQ(logLines(), expected);

  // A new run of the manager reports afresh.
  resources.shutDown();
  ASSERT_EQ(resources.startUp(), 0);
  watchLog(0);
  EXPECT_EQ(resources.getSprite("wall"), nullptr);
  EXPECT_EQ(logLines(), std::vector<std::string>{expected[0]});
}

// After shutDown no sprite is left, and a load is refused with "not started" instead of failing to
// parse.
TEST_F(SpriteLoading, ShutDownDestroysEverySprite) {
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.loadSprite(spriteFile("example.txt"), "example"), 0);
  resources.shutDown();
  EXPECT_EQ(resources.getSpriteCount(), 0);
  EXPECT_EQ(resources.getSprite("example"), nullptr);

  watchLog(0);
  EXPECT_EQ(resources.loadSprite(spriteFile("example.txt"), "example"), -1);
  EXPECT_EQ(logLines(), std::vector<std::string>{"ResourceManager not started!"});
}

// The fixture already started the manager, so this second call returns 0 and only logs.
TEST_F(SpriteLoading, StartingTwiceOnlyComplains) {
  watchLog(0);
  EXPECT_EQ(ResourceManager::getInstance().startUp(), 0);
  EXPECT_EQ(logLines(), std::vector<std::string>{"ResourceManager::startUp(): Already started."});
}

// A started resource manager for sounds and music, with the log lines, bare, in a scratch file.
class AudioLoading : public testing_support::LoggedTest {
protected:
  // Besides starting the log and the manager, SetUp writes a short tone WAV to the scratch file
  // that both sound and music tests load.
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    ASSERT_EQ(log_manager.startUp(), 0);
    ASSERT_EQ(ResourceManager::getInstance().startUp(), 0);
    testing_support::writeToneWav(tone, 0.05f, 8000);
  }
  void TearDown() override {
    ResourceManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
  bool logged(const std::string &line) const {
    const std::vector<std::string> lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // The base class members are built before this one, so dir is ready when this initialiser runs.
  std::string tone = dir.file("tone.wav");
  // SFML reports unreadable files on its own error stream; keep it out of the test output.
  testing_support::SfmlErrorCapture sfml_errors;
};

TEST_F(AudioLoading, HundredSoundsFitAndTheNextIsRefused) {
  ResourceManager &resources = ResourceManager::getInstance();
  // A failed load keeps its slot free, so it does not count against the hundred.
  EXPECT_EQ(resources.loadSound(dir.file("missing.wav"), "missing"), -1);
  EXPECT_TRUE(logged("ResourceManager::loadSound(): Error! Cannot load sound from file '" +
                     dir.file("missing.wav") + "'."));
  // Load failure and capacity are reported with different messages, and a successful sound load
  // returns 0.
  for (int i = 0; i < MAX_SOUNDS; i++)
    ASSERT_EQ(resources.loadSound(tone, "sound" + std::to_string(i)), 0) << i;

  EXPECT_EQ(resources.loadSound(tone, "one too many"), -1);
  EXPECT_TRUE(logged("ResourceManager::loadSound(): Error! Unable to add more sounds (max is 100)."));
  EXPECT_NE(resources.getSound("sound99"), nullptr);
}

TEST_F(AudioLoading, FiftyTracksFitAndTheNextIsRefused) {
  ResourceManager &resources = ResourceManager::getInstance();
  // The same WAV loads as music in the loop below; only the missing file fails here.
  EXPECT_EQ(resources.loadMusic(dir.file("missing.ogg"), "missing"), -1);
  EXPECT_TRUE(logged("ResourceManager::loadmusic(): Error! Cannot load music from file '" +
                     dir.file("missing.ogg") + "'."));
  for (int i = 0; i < MAX_MUSICS; i++)
    ASSERT_EQ(resources.loadMusic(tone, "track" + std::to_string(i)), 0) << i;

  EXPECT_EQ(resources.loadMusic(tone, "one too many"), -1);
  EXPECT_TRUE(logged("ResourceManager::loadMusic(): Error! Unable to add more musics (max is 50)."));
  EXPECT_NE(resources.getMusic("track49"), nullptr);
}

// An empty label is refused for music but accepted for a sound, which can also be found under "".
TEST_F(AudioLoading, MusicNeedsALabelButASoundDoesNot) {
  ResourceManager &resources = ResourceManager::getInstance();
  EXPECT_EQ(resources.loadMusic(tone, ""), -1);
  EXPECT_TRUE(logged("ResourceManager::loadMusic(): Error! Must provide label for music."));
  EXPECT_EQ(resources.getMusic(""), nullptr);

  EXPECT_EQ(resources.loadSound(tone, ""), 0);
  EXPECT_NE(resources.getSound(""), nullptr);
}

// A second load under the same label adds a new entry, but lookup still returns the first pointer.
TEST_F(AudioLoading, LookupFindsTheFirstWithTheLabelAndWarnsWhenThereIsNone) {
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.loadSound(tone, "hit"), 0);
  Sound *p_first = resources.getSound("hit");
  ASSERT_EQ(resources.loadSound(tone, "hit"), 0);
  ASSERT_EQ(resources.loadMusic(tone, "theme"), 0);
  Music *p_theme = resources.getMusic("theme");
  ASSERT_EQ(resources.loadMusic(tone, "theme"), 0);

  EXPECT_EQ(resources.getSound("hit"), p_first);
  EXPECT_EQ(p_first->getLabel(), "hit");
  EXPECT_EQ(resources.getMusic("theme"), p_theme);
  // Sounds, music and sprites keep their labels apart.
  EXPECT_EQ(resources.getSound("theme"), nullptr);
  EXPECT_EQ(resources.getMusic("hit"), nullptr);
  EXPECT_TRUE(logged("ResourceManager::getSound(): Warning! Sound 'theme' not found."));
  EXPECT_TRUE(logged("ResourceManager::getMusic(): Warning! Music 'hit' not found."));
}

// Expected counts: two sprite failures (a missing file and a WAV read as a sprite), one sound
// failure, and two music failures (an empty label and a missing file). A refused label counts as a
// failure. startUp sets all three counts back to 0.
TEST_F(AudioLoading, FailedLoadsAreCountedByKindUntilTheNextStart) {
  ResourceManager &resources = ResourceManager::getInstance();
  EXPECT_EQ(resources.loadSprite(dir.file("missing-spr.txt"), "missing"), -1);
  EXPECT_EQ(resources.loadSprite(tone, "not a sprite"), -1);
  EXPECT_EQ(resources.loadSprite(spriteFile("example.txt"), "example"), 0);
  EXPECT_EQ(resources.loadSound(dir.file("missing.wav"), "missing"), -1);
  EXPECT_EQ(resources.loadSound(tone, "tone"), 0);
  EXPECT_EQ(resources.loadMusic(tone, ""), -1);
  EXPECT_EQ(resources.loadMusic(dir.file("missing.ogg"), "missing"), -1);
  EXPECT_EQ(resources.loadMusic(tone, "theme"), 0);
  EXPECT_EQ(resources.getFailedSpriteCount(), 2);
  EXPECT_EQ(resources.getFailedSoundCount(), 1);
  EXPECT_EQ(resources.getFailedMusicCount(), 2);

  resources.shutDown();
  ASSERT_EQ(resources.startUp(), 0);
  EXPECT_EQ(resources.getFailedSpriteCount(), 0);
  EXPECT_EQ(resources.getFailedSoundCount(), 0);
  EXPECT_EQ(resources.getFailedMusicCount(), 0);
}

// Both loads are refused while the manager is stopped, each with its own "not started" line.
TEST_F(AudioLoading, NothingLoadsWhileStopped) {
  ResourceManager &resources = ResourceManager::getInstance();
  resources.shutDown();
  EXPECT_EQ(resources.loadSound(tone, "hit"), -1);
  EXPECT_EQ(resources.loadMusic(tone, "theme"), -1);
  const std::vector<std::string> lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ResourceManager not started!"), 2);
}

TEST_F(AudioLoading, PlayAndStopWriteTheirLines) {
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.loadSound(tone, "hit"), 0);
  ASSERT_EQ(resources.loadMusic(tone, "theme"), 0);
  LogManager::getInstance().setLogLevel(5);
  // The mark is taken after the loads, so only the play and stop lines are compared. Each lookup
  // logs "Looking for" at level 5.
  const size_t mark = logLines().size();

  resources.getSound("hit")->play(false);
  resources.getMusic("theme")->play(true);
  resources.getMusic("theme")->stop();

  const std::vector<std::string> lines = logLines();
  const std::vector<std::string> expected = {
      "ResourceManager::getSound(): Looking for sound 'hit'.",
      "Sound::play(): Playing sound.",
      "ResourceManager::getMusic(): Looking for music 'theme'.",
      "Music::play(): Playing music.",
      "ResourceManager::getMusic(): Looking for music 'theme'.",
      "Music::stop(): Stopping music.",
  };
  // The cast gives the iterator offset a signed type.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(mark), lines.end()),
            expected);
  // At level 1 a successful load logs its success line.
  LogManager::getInstance().setLogLevel(1);
  EXPECT_EQ(resources.loadSound(tone, "swing"), 0);
  EXPECT_TRUE(logged("ResourceManager::loadSound(): Sound 'swing' successfully loaded."));
}

} // namespace
