#pragma once
// What the sprite reader has to say about a file, as data: the kind, the file line concerned,
// what was expected and what was found. The resource manager turns these into its log lines and
// tq-sprite into its own messages, so neither depends on the other's wording.
#include <string>

namespace tq {

enum class SpriteProblemKind {
  LINE_TOO_LONG,      // line; expected: the longest length; found: the file name
  UNEXPECTED_END,     // line: the line the end of the file cut off; text: what it held
  WRONG_OPENING,      // line; expected: the opening tag; found: the line read
  NEVER_CLOSED,       // line: where reading stopped (an empty line or the end); expected: tag
  EMPTY_SECTION,      // line: the section's opening line; expected: the section's name
  REPEATED_INT_KEY,   // warning; line and text: the later matching line; expected: the key
  REPEATED_TEXT_KEY,  // warning; as above, for a text value
  MISSING_KEY,        // line: the HEADER's closing line; expected: the key
  NO_OPTIONAL_KEY,    // warning; expected: the key, which then takes its default
  UNUSED_LINE,        // warning; line and text; expected: the section ("HEADER" or "FOOTER")
  HEADER_READ,        // not a problem: the header's values are known from here on
  BAD_FRAME_COUNT,    // found: the frame count, below zero
  UNKNOWN_COLOR,      // line: the colour line; found: the colour text
  NO_MORE_FRAME_DATA, // line: where a frame line was expected; expected/found: frame counts
  WRONG_ROW_LENGTH,   // line and text; expected: the width; found: the row's length
  MISSING_FRAME_END,  // line and text; expected: "end"
  NO_FRAME_DATA,      // the frame came out empty, after its own problem if it had one
  EXTRA_BODY_LINE,    // line and text: a BODY line after the last frame
  MISSING_VERSION,    // line: the line after the FOOTER's opening line
};

struct SpriteProblem {
  SpriteProblemKind kind = SpriteProblemKind::HEADER_READ;
  // 1-based file line; 0 when no line applies.
  int line = 0;
  std::string expected;
  std::string found;
  // The text of the line concerned.
  std::string text;
  // The frame being read, counted from 1, for the frame problems.
  int frame = 0;

  bool isWarning() const;
  bool isError() const;
};

} // namespace tq
