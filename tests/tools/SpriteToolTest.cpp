// tq-sprite run as a user runs it: `check` on the game's sprites and on broken files, `show` in
// colour and without.
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// status stays -1 when popen fails or the shell does not exit normally; out holds standard output
// only.
struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs tq-sprite in the source folder with the arguments; its standard output and exit status.
ToolRun spriteTool(const std::string &arguments) {
  // The command goes through the shell after a cd into the source folder, so fixture paths are
  // relative to it and callers can append pipes and redirections.
  std::string command = std::string("cd " TQ_SOURCE_DIR " && " TQ_SPRITE_TOOL " ") + arguments;
  ToolRun run;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  int status = pclose(pipe);
  // pclose gives the shell's wait status; only a normal exit yields a code, the status of the last
  // command run.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The same relative path starts every line the tool prints about the file.
std::string fixture(const std::string &name) {
  return "tests/data/sprites/" + name;
}

} // namespace

TEST(SpriteToolCheck, PassesEveryGameAndExampleSprite) {
  // Collects every file under sprites and examples whose name contains -spr.txt, made relative to
  // the source folder so that it matches the name the tool prints.
  std::vector<std::string> files;
  for (const char *folder : {"sprites", "examples"})
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::string(TQ_SOURCE_DIR) + "/" + folder))
      if (entry.path().filename().string().find("-spr.txt") != std::string::npos)
        files.push_back(std::filesystem::relative(entry.path(), TQ_SOURCE_DIR).string());
  // A floor on the count, so that a wrong folder or name pattern fails here instead of leaving few
  // or no files to check.
  ASSERT_GE(files.size(), 24u);
  std::string arguments = "check";
  for (const std::string &file : files)
    arguments += " " + file;

  ToolRun run = spriteTool(arguments);
  EXPECT_EQ(run.status, 0) << run.out;
  for (const std::string &file : files)
    EXPECT_NE(run.out.find(file + ": ok, "), std::string::npos) << file << "\n" << run.out;
  // Warnings may appear; only the word error is ruled out anywhere in the output.
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
}

TEST(SpriteToolCheck, ReportsEveryProblemOfABrokenFileAtItsLine) {
  struct Case {
    std::string file;
    std::string out;
  };
  const std::string extra_body = ": error: Extra line in BODY: ";
  // Each case holds the whole expected output after the file's path, and '@' marks a further line
  // that starts with the path again. A warning on an earlier line comes before the error, and a
  // missing file has no line number.
  const std::vector<Case> cases = {
      {"bad-opening.txt", ":1: error: Expected '<HEADER>', have '<HEAD>'.\n"},
      {"empty-header.txt", ":1: error: The HEADER section is empty.\n"},
      {"missing-width.txt", ":7: error: Missing 'width' in header.\n"},
      {"negative-frames.txt", ":2: error: Unable to allocate -3 frames.\n"
                              "@:10" +
                                  extra_body + "'#o#'.\n@:11" + extra_body + "'/#\\'.\n@:12" +
                                  extra_body + "'end'.\n@:13" + extra_body + "'#O#'.\n@:14" +
                                  extra_body + "'\\#/'.\n@:15" + extra_body + "'end'.\n"},
      {"color-capital.txt", ":5: error: Unrecognized color 'Green'.\n"
                            "    Valid colors are: black, red, green, yellow,\n"
                            "    blue, magenta, cyan and white.\n"},
      {"empty-line-in-body.txt", ":11: error: Empty line inside BODY: a section may not hold empty "
                                 "lines ('</BODY>' is never reached).\n"},
      {"truncated-body.txt", ":11: error: The file ends before '</BODY>'.\n"},
      {"no-final-newline.txt",
       ":19: error: The last line does not end with a line feed.\n    </FOOTER>\n"},
      {"footer-before-body.txt", ":9: error: Expected '<BODY>', have '<FOOTER>'.\n"},
      {"row-too-long-after-unused.txt",
       ":8: warning: Unused HEADER line 'author someone'.\n"
       "@:12: error: Line length is 4 (frame width is 3).\n    /#\\x\n"},
      {"missing-end.txt", ":12: error: Expected 'end'.\n    fin\n"},
      {"missing-frame.txt", ":13: error: The header says 2 frames; the BODY holds 1.\n"},
      // The short frame's "end" fits the width, so it was taken for its last row.
      {"short-frame.txt", ":14: error: Frame 2 has 2 rows; the header says 3.\n"},
      {"huge-height.txt", ":12: error: Frame 1 has 2 rows; the header says 2147483647.\n"},
      {"negative-height.txt", ":10: error: The height is -5: a frame needs at least one row.\n"},
      // A misspelt key would leave its default in place without a word.
      {"misspelt-key.txt", ":5: error: Unknown key 'colour' in HEADER; did you mean 'color'?\n"},
      {"zero-frames.txt", ":10" + extra_body + "'#o#'.\n@:11" + extra_body + "'/#\\'.\n@:12" +
                              extra_body + "'end'.\n@:13" + extra_body + "'#O#'.\n@:14" +
                              extra_body + "'\\#/'.\n@:15" + extra_body + "'end'.\n"},
      {"missing-version.txt", ":18: error: Missing 'version' in FOOTER (line 18).\n"},
      {"no-such-file.txt", ": error: Cannot open file 'tests/data/sprites/no-such-file.txt'.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = fixture(c.file);
    // "@" stands for the file's path at the start of each further line.
    std::string expected = path + c.out;
    // The search resumes where the path was put in, which works because no fixture path holds an
    // '@'.
    for (size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@', at))
      expected.replace(at, 1, path);
    ToolRun run = spriteTool("check " + path);
    // An error ends the run with status 1 even when warnings came first.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, expected);
  }
}

TEST(SpriteToolCheck, WarningsAloneDoNotFailAFile) {
  ToolRun run =
      spriteTool("check " + fixture("unused-lines.txt") + " " + fixture("frames-twice.txt"));
  // Warnings are printed, yet each file still ends with its ok summary and status 0; files are
  // reported in the order given.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            fixture("unused-lines.txt") + ":8: warning: Unused HEADER line 'author someone'.\n" +
                fixture("unused-lines.txt") + ":20: warning: Unused FOOTER line 'date today'.\n" +
                fixture("unused-lines.txt") +
                ": ok, 2 frames of 3 x 2, slowdown 4, colour green, transparency '#'\n" +
                fixture("frames-twice.txt") + ":5: warning: 'frames 2' matches multiple lines.\n" +
                fixture("frames-twice.txt") +
                ": ok, 2 frames of 3 x 2, slowdown 0, colour white, transparency none\n");
}

TEST(SpriteToolCheck, SeparatorsOtherThanOneBlankAreWarnedAbout) {
  ToolRun run = spriteTool("check " + fixture("keys-out-of-form.txt"));
  // A key whose value does not follow exactly one blank gets a warning, but the file still passes.
  EXPECT_EQ(run.status, 0);
  const std::string file = fixture("keys-out-of-form.txt");
  const std::string advice = "should be followed by exactly one blank, then its value.\n";
  EXPECT_EQ(run.out, file + ":3: warning: 'width' " + advice + file + ":4: warning: 'height' " +
                         advice + file +
                         ": ok, 2 frames of 3 x 2, slowdown 0, colour white, transparency none\n");
}

TEST(SpriteToolCheck, OneBrokenFileFailsTheRunButEveryFileIsChecked) {
  // A broken file sits between two good ones: the run fails with status 1, yet both good files,
  // one with CRLF line ends, still get their ok lines.
  ToolRun run = spriteTool("check " + fixture("example.txt") + " " + fixture("missing-end.txt") +
                           " " + fixture("example-crlf.txt"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(fixture("example.txt") + ": ok, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(fixture("missing-end.txt") + ":12: error: "), std::string::npos);
  EXPECT_NE(run.out.find(fixture("example-crlf.txt") + ": ok, "), std::string::npos) << run.out;
}

TEST(SpriteToolShow, PrintsSizeFramesAndSlowdownThenEachFrameInTheSpritesColour) {
  const std::string header =
      fixture("example.txt") + ": 2 frames of 3 x 2, slowdown 4, colour green, transparency '#'\n";
  // Bold green and reset, the ANSI sequences around each row of a green sprite.
  const std::string green = "\033[1;32m";
  const std::string reset = "\033[0m";
  ToolRun run = spriteTool("show " + fixture("example.txt"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, header + "frame 1\n" + green + " o " + reset + "\n" + green + "/ \\" + reset +
                         "\n" + "frame 2\n" + green + " O " + reset + "\n" + green + "\\ /" +
                         reset + "\n");

  // Both runs print into the one output. The check needs the plain form only once in it, so it
  // holds if either the piped run or the NO_COLOR run prints without escapes.
  ToolRun plain =
      spriteTool("show " + fixture("example.txt") + " | cat; NO_COLOR=1 " TQ_SPRITE_TOOL " show " +
                 fixture("example.txt"));
  EXPECT_NE(plain.out.find(header + "frame 1\n o \n/ \\\nframe 2\n O \n\\ /\n"), std::string::npos)
      << plain.out;
}

TEST(SpriteToolShow, ABrokenFileIsReportedInstead) {
  // show reports a broken file in the same form as check and ends with status 1.
  ToolRun run = spriteTool("show " + fixture("row-too-long.txt"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, fixture("row-too-long.txt") +
                         ":11: error: Line length is 4 (frame width is 3).\n    /#\\x\n");
}

TEST(SpriteTool, WithoutACommandPrintsUsage) {
  // Status 2 comes for no command, a command without a file and an unknown command; the shell
  // sends the usage text on standard error to /dev/null.
  EXPECT_EQ(spriteTool("2>/dev/null").status, 2);
  EXPECT_EQ(spriteTool("show 2>/dev/null").status, 2);
  EXPECT_EQ(spriteTool("draw " + fixture("example.txt") + " 2>/dev/null").status, 2);
}
