/*
 * Reads a text file whole into memory and hands it out line by line, or writes it line by line
 * with CR LF ends. OpenIn loads the bytes plus a trailing NUL and skips a leading UTF-8 mark;
 * GetLine and GetLineView then advance _readPosition through that buffer. OpenOut truncates the
 * file, and WriteLine puts the mark before the first line unless the kind is plain. _mode gates
 * each step: opening needs the closed state, reading needs the reading state and writing needs the
 * writing state.
 */
#include "TextFileUnicode.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "File.h"

namespace {

bool IsLineEnd(char byte) {
    return byte == '\r' || byte == '\n';
}

}  // namespace

TextFileUnicode::TextFileUnicode(const std::string& fileName)
    : Debug(fileName), _fileName(fileName) {}

TextFileUnicode::~TextFileUnicode() {
    Close();
}

void TextFileUnicode::ReportError(int line, const char* text) {
    DebugSet("framework/src/TextFileUnicode", line);
    DebugVar(-1, "%s", text);
}

bool TextFileUnicode::OpenIn(bool silent) {
    if (_mode != kClosed) {
        if (!silent) {
            ReportError(__LINE__, "OpenIn failed - already open");
        }
        return false;
    }
    if (File::RefusedForReading(_fileName, File::kConfigFile)) {
        if (!silent) {
            ReportError(__LINE__, "OpenIn failed - the file is refused");
        }
        return false;
    }
    _stream = std::fopen(_fileName.c_str(), "rb");
    if (!_stream) {
        if (!silent) {
            ReportError(__LINE__, "OpenIn failed - fopen returned NULL");
        }
        return false;
    }
    // A failed read closes the stream again, so the object stays closed and can be opened later.
    if (!ReadWholeStream()) {
        std::fclose(_stream);
        _stream = nullptr;
        if (!silent) {
            ReportError(__LINE__, "OpenIn failed - the file could not be read");
        }
        return false;
    }
    _mode = kReading;
    DetectEncoding();
    return true;
}

// Reads to the end of the stream rather than trusting a measured length, which a folder or a
// file that changes meanwhile would get wrong.
bool TextFileUnicode::ReadWholeStream() {
    _contents.clear();
    _length = 0;
    _readPosition = 0;
    // One read for the whole file when its size is known; the loop still reads to the end.
    struct stat status;
    if (fstat(fileno(_stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // fread may return fewer bytes than the measured size, so the buffer is cut to what was
        // read, and the loop below picks up anything past it.
        _contents.resize(static_cast<size_t>(status.st_size));
        const size_t count = std::fread(_contents.data(), 1, _contents.size(), _stream);
        _contents.resize(count);
    }
    char chunk[8192];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, _stream)) > 0) {
        _contents.insert(_contents.end(), chunk, chunk + count);
    }
    if (std::ferror(_stream)) {
        _contents.clear();
        return false;
    }
    _length = _contents.size();
    // _length is taken before the NUL is appended, so the NUL is never part of a line but still
    // terminates the buffer.
    _contents.push_back('\0');
    return true;
}

void TextFileUnicode::DetectEncoding() {
    _kind = kPlain;
    if (_length > 2) {
        if (std::memcmp(_contents.data(), UTF8_BOM, sizeof UTF8_BOM) == 0) {
            _kind = kUtf8WithMark;
            // The mark is skipped so that the first line starts after it.
            _readPosition = sizeof UTF8_BOM;
        }
    } else {
        // Too short to hold a mark, and still reported as UTF-8 text.
        _kind = kUtf8WithMark;
    }
}

bool TextFileUnicode::OpenOut(int kind) {
    if (_mode != kClosed) {
        ReportError(__LINE__, "OpenOut failed - already open");
        return false;
    }
    _kind = kind;
    _stream = std::fopen(_fileName.c_str(), "wb");
    if (!_stream) {
        ReportError(__LINE__, "OpenOut failed - fopen returned NULL");
        return false;
    }
    _mode = kWriting;
    _bytesWritten = 0;
    return true;
}

bool TextFileUnicode::GetLine(std::string& line) {
    std::string_view view;
    if (!GetLineView(view)) {
        return false;
    }
    line.assign(view);
    return true;
}

bool TextFileUnicode::GetLineView(std::string_view& line) {
    DebugVar(2, "TextFileUnicode - GetLine");
    if (_mode != kReading || _readPosition >= _length) {
        return false;
    }
    const char* bytes = _contents.data();
    const char* start = bytes + _readPosition;
    const size_t rest = _length - _readPosition;
    // The line ends at the first \n, or at an earlier \r. For "a\r\nb" the \n lies 2 bytes in and
    // the \r 1 byte in, so the line is "a".
    const void* newline = std::memchr(start, '\n', rest);
    const size_t toNewline =
        newline ? static_cast<size_t>(static_cast<const char*>(newline) - start) : rest;
    const void* ret = std::memchr(start, '\r', toNewline);
    const size_t length =
        ret ? static_cast<size_t>(static_cast<const char*>(ret) - start) : toNewline;
    const size_t end = _readPosition + length;
    // A NUL byte cuts the line short.
    const void* nul = std::memchr(start, '\0', length);
    line = std::string_view(
        start, nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : length);

    // The position then passes the ending byte and one more \r or \n. In "a\r\nb" it moves from 1
    // past the \r to 2, and past the \n to 3, the start of "b".
    _readPosition = end;
    if (_readPosition < _length) {
        ++_readPosition;
        if (_readPosition < _length && IsLineEnd(bytes[_readPosition])) {
            ++_readPosition;
        }
    }
    return true;
}

bool TextFileUnicode::WriteLine(const std::string& line) {
    if (_mode != kWriting) {
        return false;
    }
    bool written = true;
    // _bytesWritten counts the bytes asked for, so the mark goes only ahead of the first line
    // after OpenOut.
    if (_kind != kPlain && _bytesWritten == 0) {
        written = std::fwrite(UTF8_BOM, 1, sizeof UTF8_BOM, _stream) == sizeof UTF8_BOM;
        _bytesWritten += sizeof UTF8_BOM;
    }
    // Every write is attempted even after an earlier one fell short, and written keeps any
    // failure.
    written = std::fwrite(line.data(), 1, line.size(), _stream) == line.size() && written;
    written = std::fwrite("\r\n", 1, 2, _stream) == 2 && written;
    _bytesWritten += line.size() + 2;
    if (!written) {
        ReportError(__LINE__, "WriteLine failed - fwrite wrote less than the line");
    }
    return written;
}

bool TextFileUnicode::Close() {
    if (_stream) {
        // Only a failed fclose after writing is reported, since buffered lines may then be lost;
        // Close returns true either way.
        const bool failed = std::fclose(_stream) != 0 && _mode == kWriting;
        _stream = nullptr;
        if (failed) {
            ReportError(__LINE__, "Close failed - the written lines did not all reach the file");
        }
    }
    _mode = kClosed;
    return true;
}

int TextFileUnicode::Unicode() {
    return _kind;
}
