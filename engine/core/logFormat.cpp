/*
 * Expands a printf-style format one piece at a time. formatLogMessage copies the literal text
 * between conversions, and readConversion splits off each directive. printConversion then takes
 * that directive's star arguments and its value from one shared copy of the va_list, and
 * printValue hands them to snprintf. Each value's output passes through escapeControls before it
 * joins the message, while literal text is appended unescaped. The va_list is walked strictly in
 * format order, so each recognised conversion must take exactly the arguments printf would take
 * for it.
 */
#include "core/logFormat.h"

#include "core/utility.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tq {

namespace {

// One conversion of a format, from its '%' to its conversion character.
struct Conversion {
  // The directive's own text, from '%' through the type character, given to snprintf as its whole
  // format.
  std::string directive;
  // Width and precision given as '*', taken from the arguments before the value.
  int star_count = 0;
  std::string length;
  char type = '\0';
};

// Reads the conversion that starts after a '%'; type stays '\0' when the format ends first.
Conversion readConversion(const char *&p_at) {
  Conversion conversion;
  // p_at arrives just past the '%', so the directive text starts one character earlier.
  const char *p_start = p_at - 1;
  while (*p_at && std::strchr("-+ #0'", *p_at))
    p_at++;
  auto skipNumberOrStar = [&] {
    if (*p_at == '*') {
      conversion.star_count++;
      p_at++;
    }
    while (*p_at >= '0' && *p_at <= '9')
      p_at++;
  };
  skipNumberOrStar();
  if (*p_at == '.') {
    p_at++;
    skipNumberOrStar();
  }
  // Length modifiers build up as text, e.g. "ll" for %lld, which printSigned and printUnsigned
  // compare as a whole.
  while (*p_at && std::strchr("hljztLq", *p_at))
    conversion.length += *p_at++;
  if (!*p_at)
    return conversion;
  conversion.type = *p_at++;
  conversion.directive.assign(p_start, p_at);
  return conversion;
}

template <typename T>
std::string printValue(const Conversion &conversion, const int stars[2], T value) {
  const char *directive = conversion.directive.c_str();
  auto print = [&](char *buffer, std::size_t size) {
    switch (conversion.star_count) {
    case 0:
      return std::snprintf(buffer, size, directive, value);
    case 1:
      return std::snprintf(buffer, size, directive, stars[0], value);
    default:
      return std::snprintf(buffer, size, directive, stars[0], stars[1], value);
    }
  };
  char buffer[256];
  // The first attempt uses 256 bytes. snprintf returns the full length needed, so a 300-character
  // result gives size 300 and a second print into 301 bytes, which leaves room for the terminator.
  const int size = print(buffer, sizeof buffer);
  // A negative result means snprintf failed; the conversion then adds nothing to the message.
  if (size < 0)
    return "";
  if (static_cast<std::size_t>(size) < sizeof buffer)
    return std::string(buffer, static_cast<std::size_t>(size));
  std::vector<char> large(static_cast<std::size_t>(size) + 1);
  print(large.data(), large.size());
  return std::string(large.data(), static_cast<std::size_t>(size));
}

std::string printSigned(const Conversion &c, const int stars[2], va_list *p_args) {
  if (c.length == "l")
    return printValue(c, stars, va_arg(*p_args, long));
  if (c.length == "ll" || c.length == "q")
    return printValue(c, stars, va_arg(*p_args, long long));
  if (c.length == "j")
    return printValue(c, stars, va_arg(*p_args, std::intmax_t));
  if (c.length == "z")
    return printValue(c, stars, va_arg(*p_args, std::ptrdiff_t));
  if (c.length == "t")
    return printValue(c, stars, va_arg(*p_args, std::ptrdiff_t));
  return printValue(c, stars, va_arg(*p_args, int));
}

std::string printUnsigned(const Conversion &c, const int stars[2], va_list *p_args) {
  if (c.length == "l")
    return printValue(c, stars, va_arg(*p_args, unsigned long));
  if (c.length == "ll" || c.length == "q")
    return printValue(c, stars, va_arg(*p_args, unsigned long long));
  if (c.length == "j")
    return printValue(c, stars, va_arg(*p_args, std::uintmax_t));
  if (c.length == "z")
    return printValue(c, stars, va_arg(*p_args, std::size_t));
  if (c.length == "t")
    return printValue(c, stars, va_arg(*p_args, std::ptrdiff_t));
  return printValue(c, stars, va_arg(*p_args, unsigned int));
}

// What one conversion produces, its arguments taken from p_args.
std::string printConversion(const Conversion &c, va_list *p_args) {
  // Star arguments come before the value, width first and then precision, so they must be read
  // before the value.
  int stars[2] = {0, 0};
  for (int i = 0; i < c.star_count; i++)
    stars[i] = va_arg(*p_args, int);
  switch (c.type) {
  case 'd':
  case 'i':
    return printSigned(c, stars, p_args);
  case 'u':
  case 'o':
  case 'x':
  case 'X':
    return printUnsigned(c, stars, p_args);
  case 'c':
    if (c.length == "l")
      return printValue(c, stars, va_arg(*p_args, std::wint_t));
    return printValue(c, stars, va_arg(*p_args, int));
  case 's':
    if (c.length == "l")
      return printValue(c, stars, va_arg(*p_args, const wchar_t *));
    return printValue(c, stars, va_arg(*p_args, const char *));
  case 'p':
    return printValue(c, stars, va_arg(*p_args, void *));
  case 'n':
    // Writing a count through a pointer has no place in a log line.
    va_arg(*p_args, void *);
    return "";
  case 'f':
  case 'F':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
  case 'a':
  case 'A':
    if (c.length == "L")
      return printValue(c, stars, va_arg(*p_args, long double));
    return printValue(c, stars, va_arg(*p_args, double));
  default:
    // Not a conversion printf knows: shown as written.
    return c.directive;
  }
}

} // namespace

std::string formatLogMessage(const char *format, va_list args) {
  std::string message;
  va_list rest;
  // A copy is walked, so the caller's va_list stays untouched for its own va_end.
  va_copy(rest, args);
  const char *p_at = format;
  while (*p_at) {
    const char *p_percent = std::strchr(p_at, '%');
    if (!p_percent) {
      message += p_at;
      break;
    }
    message.append(p_at, p_percent);
    p_at = p_percent + 1;
    // "%%" is a literal percent sign and takes no argument.
    if (*p_at == '%') {
      message += '%';
      p_at++;
      continue;
    }
    const Conversion conversion = readConversion(p_at);
    // The format ended inside a conversion, so everything from its '%' onwards is kept as literal
    // text.
    if (conversion.type == '\0') {
      message += p_percent;
      break;
    }
    message += escapeControls(printConversion(conversion, &rest));
  }
  va_end(rest);
  return message;
}

} // namespace tq
