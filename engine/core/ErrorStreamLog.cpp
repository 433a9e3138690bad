#include "core/ErrorStreamLog.h"

#include "core/LogManager.h"

namespace tq {

ErrorStreamLog::ErrorStreamLog(const char *new_prefix) : prefix(new_prefix) {}

ErrorStreamLog::int_type ErrorStreamLog::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  const std::lock_guard<std::mutex> guard(lock);
  if (traits_type::to_char_type(c) == '\n')
    writePending();
  else
    pending += traits_type::to_char_type(c);
  return c;
}

// A flush without a line end leaves the text for the line it belongs to.
int ErrorStreamLog::sync() {
  return 0;
}

void ErrorStreamLog::writePending() {
  LogManager::getInstance().writeLog("%s%s", prefix, pending.c_str());
  pending.clear();
}

} // namespace tq
