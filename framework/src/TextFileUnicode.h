#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Debug.h"

// A line-oriented text file, read whole into memory or written line by line with CR LF ends,
// in plain 8-bit text or UTF-8 with a byte-order mark.
class TextFileUnicode : public Debug {
public:
    enum Mode { kClosed = 0, kReading = 1, kWriting = 2 };
    // Encoding kinds reported by Unicode() and requested from OpenOut.
    static constexpr int kPlain = 1;
    static constexpr int kUtf8WithMark = 4;
    static constexpr unsigned char UTF8_BOM[3] = {0xEF, 0xBB, 0xBF};

    explicit TextFileUnicode(const std::string& fileName);
    TextFileUnicode(const TextFileUnicode&) = delete;
    TextFileUnicode& operator=(const TextFileUnicode&) = delete;
    ~TextFileUnicode() override;

    // Loads the whole file and detects its encoding. With silent, failures are not logged.
    virtual bool OpenIn(bool silent = false);
    // Creates or empties the file for writing lines in the given encoding kind.
    virtual bool OpenOut(int kind);
    // The next line without its line end; false at the end or when not open for reading.
    virtual bool GetLine(std::string& line);
    // The same line as a view into the loaded bytes, valid until the file is read or opened
    // again; nothing is copied.
    bool GetLineView(std::string_view& line);
    // Writes the line and CR LF, preceded by the byte-order mark on the first line unless the
    // kind is plain.
    virtual bool WriteLine(const std::string& line);
    virtual bool Close();
    // The encoding kind: detected by OpenIn, requested by OpenOut.
    virtual int Unicode();

    const std::string& GetFileName() const { return _fileName; }
    int GetMode() const { return _mode; }
    // The number of bytes loaded by OpenIn.
    size_t GetLength() const { return _length; }

private:
    bool ReadWholeStream();
    void DetectEncoding();
    void ReportError(int line, const char* text);

    std::string _fileName;
    int _mode = kClosed;
    std::FILE* _stream = nullptr;
    // The file's bytes followed by a terminating NUL.
    std::vector<char> _contents;
    size_t _length = 0;
    size_t _readPosition = 0;
    size_t _bytesWritten = 0;
    int _kind = kPlain;
};
