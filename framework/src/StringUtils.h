#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Font;

// Text helpers: splitting, tokenizing, trimming, upper-casing, word wrapping, thousands
// grouping and URL escaping.
namespace StringUtils {

// Text is UTF-8 wherever its bytes form valid UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF); any other byte stands alone for the Latin-1 character of its value, so 8-bit text
// written before UTF-8 still reads. A character is therefore one to four bytes.

// The character that starts at byte pos, with the number of bytes it takes (1 at the end).
char32_t DecodeChar(const std::string& text, size_t pos, size_t& length);
// The number of bytes of the character that starts at byte pos.
size_t CharLength(const std::string& text, size_t pos);
size_t CharCount(const std::string& text);
// The first maxChars characters of the text, never cutting a character apart.
std::string CutToChars(const std::string& text, size_t maxChars);

// Appends the runs of non-delimiter characters of text to tokens; each character of delimiters
// is a delimiter. With keepDelimiters the runs of delimiters between tokens are appended too
// (never a run at the very beginning or end of the text).
void Tokenize(const std::string& text, std::vector<std::string>& tokens,
              const std::string& delimiters, bool keepDelimiters = false);

// Appends the non-empty pieces of input between occurrences of the whole delimiter; with
// keepDelimiter each piece after the first begins with its delimiter. A search for the next
// delimiter starts one character past the end of the previous one, so "a,,b" on "," gives "a"
// and ",b". An empty delimiter splits nothing. Returns the number of pieces appended.
int SplitString(const std::string& input, const std::string& delimiter,
                std::vector<std::string>& results, bool keepDelimiter = false);

// Breaks text at blanks and hyphens into lines narrower than width, measuring each piece with
// measureWidth; appends the lines. A blank or hyphen at a break is dropped. A line of more
// characters than the width (read as a count) is also cut into pieces of that many characters.
void WordWrap(const std::string& text, std::vector<std::string>& lines, int width,
              const std::function<int(const std::string&)>& measureWidth);

// The same, measuring each piece with the font (Font::TextDim). Without an open font nothing is
// appended and the failure is logged.
void WordWrap(const std::string& text, std::vector<std::string>& lines, int width, Font* font);

void ToUpper(std::string& text);

// The text without leading and trailing blanks and tabs.
std::string Trim(const std::string& text);

// The text with every unsafe byte (see isUnsafe) replaced by its %XX escape.
std::string URLEncode(const std::string& text);

// The number with its digits grouped by thousands with the separator ("1,000").
std::string FormatNum(int number);

// The thousands separator of FormatNum, which is the menu file's (ConfigFileMenu): "," until
// a menu file or SetNumSeparator sets it.
std::string GetNumSeparator();
void SetNumSeparator(const std::string& separator);

}  // namespace StringUtils

// The characters that URLEncode escapes besides control bytes, blank and bytes above 'z'.
extern const std::string csUnsafeString;

bool isUnsafe(char character);

// A percent sign and two upper-case hexadecimal digits of the byte ("%4C").
std::string convert(char character);

// The integer at the start of text, as sscanf "%d" reads it; 0 when there is none or text is
// null. Values beyond the range of int are clamped.
int _wtoi(const char* text);

// SDL keeps screen coordinates and sizes in 16 bits: positions and sizes read from files are
// held within this magnitude, so that sums of a few of them cannot overflow.
constexpr int kMaxScreenCoordinate = 32767;

// The number truncated to int and held within [low, high]; not a number gives 0 held within
// them. Converting a double beyond the range of int is undefined, so numbers read from files
// pass through here.
int ClampToInt(double value, int low, int high);

// Radix 10: writes the decimal form of value into buffer, which must hold 12 characters. Any
// other radix leaves the buffer untouched. Returns buffer.
char* _itow(int value, char* buffer, int radix);
