#include "platform/message_box_text.h"

#include <string_view>

namespace platform {
namespace {

struct CodeRange {
    char32_t first, last;
};

// Combining marks (accents, the kana sound marks of decomposed file names,
// variation selectors) and zero-width spaces and joiners: drawn on or
// between the characters around them.
constexpr CodeRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// East Asian wide and fullwidth characters: Hangul jamo and syllables, CJK
// radicals, symbols and punctuation, kana, CJK ideographs, Yi, vertical and
// compatibility forms, fullwidth forms, pictographs.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F},   {0x2329, 0x232A},   {0x2E80, 0x303E}, {0x3040, 0xA4CF}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <size_t N>
bool InRanges(char32_t c, const CodeRange (&ranges)[N]) {
    for (const CodeRange& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the character at `i`: its lead byte with the
// continuation bytes after it, so that no break falls inside it. `c` is
// its code point, U+FFFD for a malformed sequence (one narrow column).
size_t NextChar(std::string_view s, size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    size_t n = 1;
    while (n < 4 && i + n < s.size() && IsContinuationByte(s[i + n])) ++n;
    const size_t expected = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n != expected) {
        c = 0xFFFD;
        return n;
    }
    c = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return n;
}

// The byte length of the longest start of `line` within `width` columns
// (though at least its first character), or npos when the whole line fits.
size_t BytesWithin(std::string_view line, size_t width) {
    size_t columns = 0;
    for (size_t i = 0; i < line.size();) {
        char32_t c;
        const size_t n = NextChar(line, i, c);
        columns += size_t(DisplayColumns(c));
        if (columns > width && i > 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

void WrapLine(std::string_view line, size_t width, std::string& out) {
    for (size_t limit; width > 0 && (limit = BytesWithin(line, width)) != std::string_view::npos;) {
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

int DisplayColumns(char32_t c) {
    if (c < 0x300) return 1;
    if (InRanges(c, kZeroWidth)) return 0;
    return InRanges(c, kWide) ? 2 : 1;
}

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
