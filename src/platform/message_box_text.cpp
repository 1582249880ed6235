#include "platform/message_box_text.h"

#include <string_view>

namespace platform {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `count` code points, or npos when the line
// has no more than `count`.
size_t BytesOfFirst(std::string_view line, size_t count) {
    size_t points = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (IsContinuationByte(line[i])) continue;
        if (points == count) return i;
        ++points;
    }
    return std::string_view::npos;
}

void WrapLine(std::string_view line, size_t width, std::string& out) {
    for (size_t limit; width > 0 && (limit = BytesOfFirst(line, width)) != std::string_view::npos;) {
        size_t cut = limit, skip = 0;
        for (size_t i = limit; i >= 1; --i) {
            if (line[i] == ' ') {
                cut = i;
                skip = 1;
                break;
            }
            if ((line[i] == '/' || line[i] == '\\') && i < limit) {
                cut = i + 1;
                break;
            }
        }
        out.append(line.substr(0, cut));
        out += '\n';
        line.remove_prefix(cut + skip);
    }
    out.append(line);
}

}  // namespace

std::string WrapText(const std::string& text, size_t width) {
    std::string out;
    std::string_view rest = text;
    for (;;) {
        const size_t end = rest.find('\n');
        WrapLine(rest.substr(0, end), width, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        rest.remove_prefix(end + 1);
    }
    return out;
}

std::string MessageBoxText(const std::string& text, const std::string& detail) {
    if (detail.empty()) return WrapText(text);
    return WrapText(text) + "\n\n" + WrapText(detail);
}

}  // namespace platform
