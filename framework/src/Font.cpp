/*
 * Wraps one SDL_ttf font handle and logs every failure. Init checks the size, that TrueType is
 * started and that the file passes File::RefusedForReading, and only then calls TTF_OpenFont.
 * Close drops the handle without closing it once TrueType has been shut down. The metric and
 * measuring methods check the handle through Usable, which logs with the caller's line. They
 * measure text line by line: SplitLines cuts it, and each line is converted by ToUnicode.
 */
#include "Font.h"

#include <algorithm>

#include "File.h"
#include "StringUtils.h"

namespace {

const char* const kSource = "framework/src/Font";

// The lines of a text separated by line feeds; a text without one is a single line.
std::vector<std::string> SplitLines(const std::string& text) {
    // "a\nb\n" gives "a", "b" and "", and "" gives one empty line, because the piece after the
    // last line feed is always kept.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Why no font of that size can be opened now, or null. SDL_ttf leaks the opened file when asked
// before TTF_Init, so that case is caught before asking.
const char* RefusalReason(int size) {
    if (size < Font::kMinSize || size > Font::kMaxSize) {
        return "the size must be 1 to 500";
    }
    if (!TTF_WasInit()) {
        return "TrueType is not started";
    }
    return nullptr;
}

}  // namespace

Font::Font() : Debug("Font 0") {}

Font::Font(const std::string& name, int size) : Debug("Font 1") {
    Init(name, size, TTF_STYLE_NORMAL);
}

Font::Font(const std::string& name, int size, int style) : Debug("Font 2") {
    Init(name, size, style);
}

Font::~Font() {
    Close();
}

bool Font::Init(const std::string& name, int size, int style) {
    Close();
    if (name.empty()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: !name.empty()");
        return false;
    }
    const char* reason = RefusalReason(size);
    // The file is checked only when the size and TrueType tests passed, so the logged reason is
    // the first one found.
    if (!reason && File::RefusedForReading(name, File::kFontFile)) {
        reason = "the file is refused";
    }
    if (!reason) {
        // Any exception thrown by the open is treated as a failed open.
        try {
            _font = TTF_OpenFont(name.c_str(), size);
        } catch (...) {
            _font = nullptr;
        }
        // SDL_ttf's own error text becomes the logged reason.
        reason = _font ? nullptr : TTF_GetError();
    }
    if (!_font) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Cannot create %s font of size: %d - %s", name.c_str(), size, reason);
        return false;
    }
    TTF_SetFontStyle(_font, style);
    return true;
}

void Font::Close() {
    if (!_font) {
        return;
    }
    // After TTF_Quit FreeType has already released every face; closing the font then would
    // touch freed memory, so it is only forgotten.
    if (TTF_WasInit()) {
        TTF_CloseFont(_font);
    }
    _font = nullptr;
}

// The caller passes its own __LINE__, so the log names the method that was called on a closed
// font.
bool Font::Usable(int line) {
    if (_font) {
        return true;
    }
    DebugSet(kSource, line);
    DebugVar(-1, "Assertion failed: _font");
    return false;
}

int Font::Ascent() {
    return Usable(__LINE__) ? TTF_FontAscent(_font) : 0;
}

int Font::Descent() {
    return Usable(__LINE__) ? TTF_FontDescent(_font) : 0;
}

int Font::GetH() {
    return Usable(__LINE__) ? TTF_FontHeight(_font) : 0;
}

int Font::LineSkip() {
    return Usable(__LINE__) ? TTF_FontLineSkip(_font) : 0;
}

bool Font::Monospaced() {
    return Usable(__LINE__) && TTF_FontFaceIsFixedWidth(_font) != 0;
}

void Font::SetStyle(int style) {
    if (!Usable(__LINE__)) {
        return;
    }
    // Values outside 0 to kAllStyles, such as 8 or -1, set the normal style instead of passing
    // unknown bits to SDL_ttf.
    TTF_SetFontStyle(_font, style >= 0 && style <= kAllStyles ? style : TTF_STYLE_NORMAL);
}

Dimension Font::LineDim(const std::string& line) {
    const std::vector<Uint16> units = ToUnicode(line);
    int w = 0;
    int h = 0;
    // A failed measurement gives a default Dimension for that line.
    if (TTF_SizeUNICODE(_font, units.data(), &w, &h) != 0) {
        return Dimension();
    }
    return Dimension(w, h);
}

Dimension Font::TextDim(const std::string& text) {
    Dimension size;
    if (!Usable(__LINE__)) {
        return size;
    }
    for (const std::string& line : SplitLines(text)) {
        const Dimension lineSize = LineDim(line);
        size.w = std::max(size.w, lineSize.w);
        // Heights are summed here, while ParseStr spaces the lines by the font's line skip.
        size.h += lineSize.h;
    }
    return size;
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines) {
    Dimension size;
    ParseStr(text, lines, size);
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& size) {
    size = Dimension();
    const std::vector<std::string> parsed = SplitLines(text);
    lines.insert(lines.end(), parsed.begin(), parsed.end());
    if (!Usable(__LINE__)) {
        return;
    }
    int lastLineH = 0;
    for (const std::string& line : parsed) {
        const Dimension lineSize = LineDim(line);
        size.w = std::max(size.w, lineSize.w);
        lastLineH = lineSize.h;
    }
    // With an empty list and the text "a\nb", the two entries give the height of "b" plus one
    // LineSkip. Entries already in the list before the call also count toward the skips.
    size.h = lastLineH + (static_cast<int>(lines.size()) - 1) * LineSkip();
}

std::vector<Uint16> Font::ToUnicode(const std::string& text) {
    constexpr char32_t kReplacement = 0xFFFD;
    // SDL_ttf reads these two as byte-order marks that switch the order of the rest of the text.
    constexpr char32_t kByteOrderMark = 0xFEFF;
    constexpr char32_t kSwappedMark = 0xFFFE;
    std::vector<Uint16> units;
    units.reserve(text.size() + 1);
    size_t length = 1;
    // pos moves on by the byte count DecodeChar reports for each character.
    for (size_t pos = 0; pos < text.size(); pos += length) {
        char32_t code = StringUtils::DecodeChar(text, pos, length);
        if (code == kByteOrderMark) {
            continue;  // a zero-width no-break space; nothing to draw
        }
        // U+1F600, which is beyond 16 bits, becomes U+FFFD, and so does a reversed byte-order
        // mark.
        if (code > 0xFFFF || code == kSwappedMark) {
            code = kReplacement;
        }
        units.push_back(static_cast<Uint16>(code));
    }
    // SDL_ttf's UNICODE functions read up to this zero.
    units.push_back(0);
    return units;
}
