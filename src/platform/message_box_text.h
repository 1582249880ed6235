#pragma once
// What a message box shows: the message, and under it, after an empty
// line, the detail. Message boxes do not wrap text themselves, so long lines
// are broken here to fit a screen.

#include <cstddef>
#include <string>

namespace platform {

// Lines of about this many characters fit a box on a 1024-pixel screen.
constexpr size_t kMessageBoxLineLength = 70;

// Breaks every line of `text` longer than `width` characters (UTF-8 code
// points): after the last space or path separator that keeps the line within
// `width` (the space is dropped, the separator stays at the line's end), or at
// `width` itself in a word with neither.
std::string WrapText(const std::string& text, size_t width = kMessageBoxLineLength);

// The message, then the detail after an empty line (none when the detail is
// empty), both wrapped.
std::string MessageBoxText(const std::string& text, const std::string& detail);

}  // namespace platform
