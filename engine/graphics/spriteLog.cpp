/*
 * Turns the sprite reader's problems into log lines, in the order they were found.
 * logSpriteProblems hands unused lines and extra BODY lines to logListed, which writes a heading
 * only where a run of alike entries begins. It offers every other problem to three switches in
 * turn, for reading, frame and loading problems. Each switch writes only the kinds it names and
 * passes over the rest, and no kind is named by two of them, so each problem is written once. The
 * header is read only for HEADER_READ, which lists its values.
 */
#include "graphics/spriteLog.h"

#include <cstdlib>

#include "core/LogManager.h"
#include "core/utility.h"

namespace tq {

namespace {

// The prefix that names the loader in loading and frame messages, so those lines read as coming
// from the sprite load.
const char *const LOADER = "ResourceManager::loadSprite(): ";

void logHeader(const SpriteHeader &header) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(5, "\t      Frames: %d", header.frames);
  log_manager.writeLog(5, "\t       Width: %d", header.width);
  log_manager.writeLog(5, "\t      Height: %d", header.height);
  log_manager.writeLog(5, "\t    Slowdown: %d", header.slowdown);
  // A transparency of 0 means none; printing it with %c would put a zero character into the
  // message.
  if (header.transparency != 0)
    log_manager.writeLog(5, "\tTransparency: %c", header.transparency);
  else
    log_manager.writeLog(5, "\tTransparency: (none)");
  log_manager.writeLog(5, "\t       Color: %s", header.color.c_str());
}

// Shows the offending file line after a frame error, made printable, so the reader sees exactly
// what was in the file.
void logShownLine(const SpriteProblem &problem) {
  LogManager::getInstance().writeLog("\tLine %d: '%s'", problem.line,
                                     printable(problem.text).c_str());
}

// Problems met while splitting the file into lines and sections, and repeated keys. Repeated keys
// are written at level 1 as warnings, the rest as errors.
void logReading(const SpriteProblem &problem) {
  LogManager &log_manager = LogManager::getInstance();
  switch (problem.kind) {
  case SpriteProblemKind::LINE_TOO_LONG:
    log_manager.writeLog("getLine(): Error! Line %d of '%s' is longer than %s characters.",
                         problem.line, printable(problem.found).c_str(), problem.expected.c_str());
    break;
  case SpriteProblemKind::UNEXPECTED_END:
    log_manager.writeLog("getLine(): Error! Unexpected end of file.");
    break;
  case SpriteProblemKind::WRONG_OPENING:
    log_manager.writeLog("readData(): Error line %d! Expected '%s', have '%s'.", problem.line,
                         problem.expected.c_str(), printable(problem.found).c_str());
    break;
  case SpriteProblemKind::NEVER_CLOSED:
    log_manager.writeLog("readData(): Error! Never encountered '%s'.", problem.expected.c_str());
    break;
  case SpriteProblemKind::REPEATED_INT_KEY:
    log_manager.writeLog(1, "matchLineInt(): Warning! '%s' matches multiple lines.",
                         printable(problem.text).c_str());
    break;
  case SpriteProblemKind::REPEATED_TEXT_KEY:
    log_manager.writeLog(1, "matchLineStr(): Warning! '%s' matches multiple lines.",
                         printable(problem.text).c_str());
    break;
  default:
    break;
  }
}

// Problems met while cutting frames out of the BODY lines. Row-length and missing-end errors also
// show the line itself.
void logFrameProblem(const SpriteProblem &problem) {
  LogManager &log_manager = LogManager::getInstance();
  switch (problem.kind) {
  case SpriteProblemKind::NO_MORE_FRAME_DATA:
    log_manager.writeLog("\tError! Line %d: No more frame data.", problem.line);
    break;
  case SpriteProblemKind::WRONG_ROW_LENGTH:
    log_manager.writeLog("\tError! Line %d: Line length is %s (frame width is %s).", problem.line,
                         problem.found.c_str(), problem.expected.c_str());
    logShownLine(problem);
    break;
  case SpriteProblemKind::MISSING_FRAME_END:
    log_manager.writeLog("\tError! Line %d: Expected '%s'.", problem.line,
                         problem.expected.c_str());
    logShownLine(problem);
    break;
  case SpriteProblemKind::NO_FRAME_DATA:
    log_manager.writeLog("%sError! No frame data to add.", LOADER);
    break;
  default:
    break;
  }
}

// Problems of the HEADER and FOOTER values, and the listing of the header once it has been read.
void logLoading(const SpriteProblem &problem, const SpriteHeader &header) {
  LogManager &log_manager = LogManager::getInstance();
  switch (problem.kind) {
  case SpriteProblemKind::MISSING_KEY:
    log_manager.writeLog("%sError! Missing '%s' in header.", LOADER, problem.expected.c_str());
    break;
  case SpriteProblemKind::NO_OPTIONAL_KEY:
    log_manager.writeLog(5, "%sWarning! No '%s' in header.", LOADER, problem.expected.c_str());
    break;
  case SpriteProblemKind::HEADER_READ:
    logHeader(header);
    break;
  case SpriteProblemKind::BAD_FRAME_COUNT:
    // The frame count travels as text in found and is turned back into a number here; text that is
    // not a number prints as 0.
    log_manager.writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                         std::atoi(problem.found.c_str()));
    break;
  case SpriteProblemKind::UNKNOWN_COLOR:
    log_manager.writeLog("%sError! Unrecognized color '%s'.", LOADER,
                         printable(problem.found).c_str());
    log_manager.writeLog("  Valid colors are: black, red, green, yellow,");
    log_manager.writeLog("                    blue, magenta, cyan and white.");
    break;
  case SpriteProblemKind::MISSING_VERSION:
    log_manager.writeLog("%sError! Missing '%s' in FOOTER (line %d).", LOADER,
                         problem.expected.c_str(), problem.line);
    break;
  default:
    break;
  }
}

// Unused lines and extra BODY lines come in runs under one heading line.
bool startsRun(const std::vector<SpriteProblem> &problems, std::size_t i) {
  // For example, the kinds UNUSED(HEADER), UNUSED(HEADER), UNUSED(FOOTER) give headings before the
  // first and the third entry only. Comparing expected splits unused lines by the section they
  // came from.
  return i == 0 || problems[i - 1].kind != problems[i].kind ||
         problems[i - 1].expected != problems[i].expected;
}

// Writes one entry of a run, with the run's heading first when this entry starts it.
void logListed(const std::vector<SpriteProblem> &problems, std::size_t i) {
  LogManager &log_manager = LogManager::getInstance();
  const SpriteProblem &problem = problems[i];
  if (problem.kind == SpriteProblemKind::UNUSED_LINE) {
    if (startsRun(problems, i))
      log_manager.writeLog(1, "%sWarning! Unused %s lines:", LOADER, problem.expected.c_str());
    log_manager.writeLog(1, "\t'%s'", printable(problem.text).c_str());
    return;
  }
  if (startsRun(problems, i))
    log_manager.writeLog(1, "%sError! Extra BODY:", LOADER);
  // Each extra BODY line is listed with its file line number; an unused line is shown by its text
  // alone.
  log_manager.writeLog("\tline %d: %s", problem.line, printable(problem.text).c_str());
}

} // namespace

// Listed kinds skip the three switches; every other problem goes through all three, and only the
// one that names its kind writes anything.
void logSpriteProblems(const std::vector<SpriteProblem> &problems, const SpriteHeader &header) {
  for (std::size_t i = 0; i < problems.size(); i++) {
    const SpriteProblemKind kind = problems[i].kind;
    if (kind == SpriteProblemKind::UNUSED_LINE || kind == SpriteProblemKind::EXTRA_BODY_LINE) {
      logListed(problems, i);
      continue;
    }
    logReading(problems[i]);
    logFrameProblem(problems[i]);
    logLoading(problems[i], header);
  }
}

} // namespace tq
