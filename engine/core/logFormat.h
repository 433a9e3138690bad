#pragma once
// How the log manager turns a printf-style format and its arguments into a message: as printf
// does, except that what each value produces has its control characters escaped, while the
// format's own text (a leading tab, say) is kept as written.
#include <cstdarg>
#include <string>

namespace tq {

std::string formatLogMessage(const char *format, va_list args);

} // namespace tq
