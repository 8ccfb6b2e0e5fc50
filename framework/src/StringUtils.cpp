/*
 * Byte-string helpers for splitting, wrapping, trimming, escaping and number formatting.
 * DecodeChar counts characters by reading valid UTF-8 sequences and taking any other byte alone,
 * and CharLength, CharCount and CutToChars build on it. WordWrap uses Tokenize to find break
 * points and CutToChars to bound over-long lines. FormatNum reads the thousands separator from
 * ConfigFileMenu on every call, and URLEncode escapes each byte that isUnsafe flags through
 * convert. The free functions at the end convert numbers with clamping instead of undefined
 * overflow.
 */
#include "StringUtils.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ConfigFileMenu.h"
#include "Debug.h"
#include "Font.h"

const std::string csUnsafeString = "\"<>%\\^[]`+$,@:;/!#?=&L";

namespace {

const std::string kBlankAndHyphen = " -";
const std::string kBlankAndTab = " \t";

// Appends line to lines in pieces of at most maxChars characters.
void AppendCutToLength(std::string line, std::vector<std::string>& lines, int maxChars) {
    // With maxChars 3, "abcdefg" gives "abc", "def" and then "g"; a maxChars of 0 or less appends
    // the line whole. Counting is by characters, so a piece never splits a multi-byte character,
    // and the remainder is appended even when it is empty.
    if (maxChars > 0) {
        const size_t limit = static_cast<size_t>(maxChars);
        while (StringUtils::CharCount(line) > limit) {
            std::string piece = StringUtils::CutToChars(line, limit);
            line.erase(0, piece.size());
            lines.push_back(std::move(piece));
        }
    }
    lines.push_back(line);
}

bool IsContinuation(unsigned char byte) {
    // True for 10xxxxxx, the form of every byte after the lead of a multi-byte sequence.
    return (byte & 0xC0) == 0x80;
}

// The byte at pos of the text as a number; 0 past the end, which no sequence accepts.
unsigned char ByteAt(const std::string& text, size_t pos) {
    return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
}

// The length of the valid UTF-8 sequence that starts with lead, or 0 when lead starts none.
// The second byte's range excludes overlong forms, surrogates and code points above U+10FFFF.
size_t SequenceLength(unsigned char lead, unsigned char& secondMin, unsigned char& secondMax) {
    secondMin = 0x80;
    secondMax = 0xBF;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF start no sequence and fall through to 0; 0xC0 and 0xC1
    // could only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) {
            secondMin = 0xA0;
        } else if (lead == 0xED) {
            secondMax = 0x9F;
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) {
            secondMin = 0x90;
        } else if (lead == 0xF4) {
            secondMax = 0x8F;
        }
        return 4;
    }
    return 0;
}

std::string FormatMagnitude(long long number, const std::string& separator) {
    std::string result;
    while (true) {
        char group[8];
        // Groups are taken from the right, and every group but the leftmost is zero-padded:
        // 1234567 gives "567", then "234,567", then "1,234,567", and 1005 gives "1,005".
        const char* format = number > 999 ? "%03d" : "%d";
        std::snprintf(group, sizeof group, format, static_cast<int>(number % 1000));
        result.insert(0, group);
        number /= 1000;
        if (number == 0) {
            return result;
        }
        result.insert(0, separator);
    }
}

}  // namespace

namespace StringUtils {

char32_t DecodeChar(const std::string& text, size_t pos, size_t& length) {
    // Length starts at 1 so every fallback return advances by one byte, including pos past the
    // end, which returns 0.
    length = 1;
    const unsigned char lead = ByteAt(text, pos);
    if (lead < 0x80) {
        return lead;
    }
    unsigned char secondMin = 0;
    unsigned char secondMax = 0;
    // Decoding "é" as C3 A9: 0x7F >> 2 keeps 0x03 of the lead, and (0x03 << 6) | 0x29 gives U+00E9
    // with length 2. A lone E9 followed by 'x' fails the second-byte range and returns 0xE9 with
    // length 1, the same character read as Latin-1.
    const size_t needed = SequenceLength(lead, secondMin, secondMax);
    const unsigned char second = ByteAt(text, pos + 1);
    if (needed == 0 || second < secondMin || second > secondMax) {
        return lead;
    }
    // The lead keeps 5, 4 or 3 payload bits for sequences of 2, 3 or 4 bytes.
    char32_t code = lead & (0x7F >> needed);
    for (size_t i = 1; i < needed; ++i) {
        const unsigned char byte = ByteAt(text, pos + i);
        if (!IsContinuation(byte)) {
            return lead;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    length = needed;
    return code;
}

size_t CharLength(const std::string& text, size_t pos) {
    size_t length = 1;
    DecodeChar(text, pos, length);
    return length;
}

size_t CharCount(const std::string& text) {
    size_t count = 0;
    // Each step advances at least one byte, so the loop ends at the text's end.
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        ++count;
    }
    return count;
}

std::string CutToChars(const std::string& text, size_t maxChars) {
    size_t pos = 0;
    // maxChars 0 gives an empty string; a maxChars beyond the character count gives the whole
    // text.
    for (size_t count = 0; count < maxChars && pos < text.size(); ++count) {
        pos += CharLength(text, pos);
    }
    return text.substr(0, pos);
}

void Tokenize(const std::string& text, std::vector<std::string>& tokens,
              const std::string& delimiters, bool keepDelimiters) {
    size_t start = text.find_first_not_of(delimiters);
    // With keepDelimiters, " a  b " gives "a", then the run "  ", then "b"; the leading and
    // trailing blanks never become tokens. When end is npos, substr takes the rest of the text.
    size_t end = text.find_first_of(delimiters, start);
    // Once start runs off the text, so does end.
    while (start != std::string::npos) {
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
        if (keepDelimiters && start != std::string::npos) {
            tokens.push_back(text.substr(end, start - end));
        }
        end = text.find_first_of(delimiters, start);
    }
}

int SplitString(const std::string& input, const std::string& delimiter,
                std::vector<std::string>& results, bool keepDelimiter) {
    const size_t first = delimiter.empty() ? std::string::npos : input.find(delimiter);
    if (first == std::string::npos) {
        if (input.empty()) {
            return 0;
        }
        results.push_back(input);
        return 1;
    }

    const size_t d = delimiter.size();
    std::vector<size_t> positions;
    // Searching from at + d + 1 skips the character right after each delimiter, so adjacent
    // delimiters are not both found: "a,,b" on "," records only position 1.
    for (size_t at = first; at != std::string::npos; at = input.find(delimiter, at + d + 1)) {
        positions.push_back(at);
    }

    int appended = 0;
    // Results already in the vector are kept; only the new pieces are counted.
    for (size_t i = 0; i <= positions.size(); ++i) {
        size_t start = 0;
        if (i > 0) {
            // With keepDelimiter the piece starts at its delimiter, and without it just after. A
            // start at or past the end would give an empty piece and is skipped, like any empty
            // piece below.
            start = keepDelimiter ? positions[i - 1] : positions[i - 1] + d;
            if (start >= input.size()) {
                continue;
            }
        }
        const size_t end = i < positions.size() ? positions[i] : input.size();
        if (end > start) {
            results.push_back(input.substr(start, end - start));
            ++appended;
        }
    }
    return appended;
}

void WordWrap(const std::string& text, std::vector<std::string>& lines, int width,
              const std::function<int(const std::string&)>& measureWidth) {
    std::vector<std::string> tokens;
    // Tokens alternate words and runs of blanks and hyphens, so a break can fall between any two
    // of them.
    Tokenize(text, tokens, kBlankAndHyphen, true);

    std::string line;
    int lineWidth = 0;
    for (const std::string& token : tokens) {
        const int tokenWidth = measureWidth(token);
        lineWidth += tokenWidth;
        // The line must stay strictly narrower than width. With width 100 and "hello" 40, " " 10,
        // "world" 50, the sum reaches 100 on "world", so "hello " is appended and "world" begins
        // the next line.
        if (lineWidth < width) {
            line += token;
            continue;
        }
        // The line is full. A line of more characters than the pixel width is also cut into
        // pieces of that many characters (a safeguard against unbreakable text).
        AppendCutToLength(line, lines, width);
        // Only a single blank or a single hyphen at the break is dropped; a longer run of them
        // starts the next line.
        if (token == " " || token == "-") {
            line.clear();
            lineWidth = 0;
        } else {
            line = token;
            lineWidth = tokenWidth;
        }
    }
    // The last line is appended only if it has some measured width.
    if (lineWidth > 0) {
        lines.push_back(line);
    }
}

void WordWrap(const std::string& text, std::vector<std::string>& lines, int width, Font* font) {
    if (!font || !font->IsOpen()) {
        Debug log("StringUtils");
        log.DebugSet("framework/src/StringUtils", __LINE__);
        log.DebugVar(-1, "WordWrap needs an open font");
        return;
    }
    WordWrap(text, lines, width,
             [font](const std::string& piece) { return font->TextDim(piece).w; });
}

void ToUpper(std::string& text) {
    for (char& character : text) {
        // The cast to unsigned char keeps bytes above 0x7F from passing a negative value to
        // toupper, which is undefined.
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlankAndTab);
    if (first == std::string::npos) {
        // Text of only blanks and tabs gives an empty string; " \tab\t" gives "ab".
        return text.empty() ? text : std::string();
    }
    const size_t last = text.find_last_not_of(kBlankAndTab);
    return text.substr(first, last - first + 1);
}

std::string URLEncode(const std::string& text) {
    std::string encoded;
    // A lower bound; each escaped byte takes three characters.
    encoded.reserve(text.size());
    for (char character : text) {
        if (isUnsafe(character)) {
            encoded += convert(character);
        } else {
            encoded += character;
        }
    }
    return encoded;
}

std::string FormatNum(int number) {
    if (number == 0) {
        return "0";
    }
    // The menu file's separator, as it is at the time of the call.
    const std::string separator = ConfigFileMenu::GetNumSeparator();
    // Negative numbers group their magnitude behind a minus sign.
    if (number < 0) {
        // The magnitude is taken in 64 bits because negating INT_MIN overflows int: -1234 gives
        // "1,234" and then "-1,234".
        std::string grouped = FormatMagnitude(-static_cast<long long>(number), separator);
        grouped.insert(grouped.begin(), '-');
        return grouped;
    }
    return FormatMagnitude(number, separator);
}

std::string GetNumSeparator() {
    return ConfigFileMenu::GetNumSeparator();
}

void SetNumSeparator(const std::string& separator) {
    ConfigFileMenu::SetNumSeparator(separator);
}

}  // namespace StringUtils

bool isUnsafe(char character) {
    // Read as signed, every byte from 0x80 up is negative and lands in the first test, together
    // with control bytes, the blank and the bytes above 'z'.
    const signed char value = static_cast<signed char>(character);
    if (value <= 32 || value > 122) {
        return true;
    }
    return csUnsafeString.find(character) != std::string::npos;
}

std::string convert(char character) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    const unsigned char value = static_cast<unsigned char>(character);
    // High nibble, then low nibble: '/' (0x2F) gives "%2F".
    return std::string{'%', kHexDigits[value >> 4], kHexDigits[value & 0x0F]};
}

int ClampToInt(double value, int low, int high) {
    // Not-a-number compares false with everything, so it is set to 0 first; with low above 0 it
    // then returns low.
    if (std::isnan(value)) {
        value = 0;
    }
    // Comparing before the cast keeps the conversion in range: in [0, 10], 3.9 gives 3, -2.5 gives
    // 0 and 1e20 gives 10.
    if (value <= low) {
        return low;
    }
    if (value >= high) {
        return high;
    }
    return static_cast<int>(value);
}

int _wtoi(const char* text) {
    if (!text) {
        return 0;
    }
    // strtol reads exactly what sscanf "%d" reads, and reports overflow instead of leaving it
    // undefined.
    const long value = std::strtol(text, nullptr, 10);
    // strtol clamps to the range of long on overflow; where long is wider than int these tests
    // clamp again. "  -42abc" gives -42.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

char* _itow(int value, char* buffer, int radix) {
    if (buffer && radix == 10) {
        // 12 bytes fit the longest result, "-2147483648", with its terminator.
        std::snprintf(buffer, 12, "%d", value);
    }
    return buffer;
}
