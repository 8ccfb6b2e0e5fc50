#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "Debug.h"
#include "Dimension.h"

// One TrueType font file opened at one point size and style, with the measurements that text
// layout needs.
class Font : public Debug {
public:
    // Point sizes a font may be opened at; larger ones would render glyphs of absurd size.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 500;
    // All the style bits: bold 1, italic 2, underline 4.
    static constexpr int kAllStyles = TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE;

    // No font opened.
    Font();
    Font(const std::string& name, int size);
    Font(const std::string& name, int size, int style);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    // Closes any open font and opens the file at the point size with the style; false (logged)
    // when it cannot be opened, leaving the font closed.
    bool Init(const std::string& name, int size, int style);
    void Close();
    TTF_Font* GetRawFont() { return _font; }
    bool IsOpen() const { return _font != nullptr; }
    // SDL_ttf's metrics; 0 for a closed font.
    int Ascent();
    int Descent();
    int GetH();
    int LineSkip();
    bool Monospaced();
    // Bold 1, italic 2, underline 4, combinable; any other value sets the normal style.
    void SetStyle(int style);
    // (widest line, sum of the line heights) of text whose lines end in line feeds.
    Dimension TextDim(const std::string& text);
    // Appends the lines of the text (empty ones too); size = (widest line, height of the last
    // line + (entries now in the list - 1) line skips).
    void ParseStr(const std::string& text, std::vector<std::string>& lines);
    void ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& size);

    // The zero-terminated 16-bit text SDL_ttf measures and draws. The bytes are read as UTF-8
    // where valid and as Latin-1 elsewhere (StringUtils::DecodeChar); every text the library
    // shows passes through here. Characters beyond 16 bits become U+FFFD.
    static std::vector<Uint16> ToUnicode(const std::string& text);

private:
    bool Usable(int line);
    // The width and height of one line.
    Dimension LineDim(const std::string& line);

    TTF_Font* _font = nullptr;
};
