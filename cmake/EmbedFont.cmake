# Writes the default font file INPUT into OUTPUT as the engine's DEFAULT_FONT_DATA.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} at build time.\n"
  "#include \"graphics/defaultFont.h\"\n\n"
  "namespace tq {\n\n"
  "const unsigned char DEFAULT_FONT_DATA[] = {\n${bytes}\n};\n"
  "const std::size_t DEFAULT_FONT_SIZE = ${size};\n"
  "const char *const DEFAULT_FONT_NAME = \"${NAME}\";\n\n"
  "} // namespace tq\n")
