#pragma once
// What a message box shows: the message, and under it, after an empty
// line, the detail. Message boxes do not wrap text themselves, so long lines
// are broken here to fit a screen.

#include <cstddef>
#include <string>

namespace platform {

// Lines of this many display columns fit a box on a 1024-pixel screen: a
// wide (East Asian) character takes two columns, and is drawn a little
// wider than two narrow ones, so 35 of them still leave room.
constexpr size_t kMessageBoxLineLength = 70;

// The columns a character takes on screen: 2 for East Asian wide and
// fullwidth characters, 0 for combining marks and zero-width characters,
// 1 for any other.
int DisplayColumns(char32_t c);

// Breaks every line of `text` wider than `width` display columns (UTF-8):
// after the last space or path separator that keeps the line within
// `width` (the space is dropped, the separator stays at the line's end), or
// at `width` itself in a word with neither. A line that fits stays whole,
// so a command given a line of its own is never broken.
std::string WrapText(const std::string& text, size_t width = kMessageBoxLineLength);

// The message, then the detail after an empty line (none when the detail is
// empty), both wrapped.
std::string MessageBoxText(const std::string& text, const std::string& detail);

}  // namespace platform
