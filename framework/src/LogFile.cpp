/*
 * Writes timestamped text through File. Each line starts with the tick count right-aligned in ten
 * columns, and error blocks are wrapped in marker lines and flushed at once.
 */
#include "LogFile.h"

#include <cstdio>

#include "Ticks.h"

LogFile::LogFile(const std::string& name) : File(name) {
    OpenW();
    Close();
    OpenA();
}

void LogFile::WriteTime() {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%10d: ", static_cast<int>(Ticks::Now()));
    Write(stamp, 0);
}

void LogFile::OutLine(const std::string& text) {
    WriteTime();
    Write(text.c_str(), 0);
    Write("\n", 0);
}

void LogFile::ErrLine(int code, const std::string& text) {
    // Code -2 adds a row of five catch markers above the error block.
    if (code == -2) {
        for (int i = 0; i < 5; ++i) {
            Write("***CATCH-ERROR***", 0);
        }
        Write("\n", 0);
    }
    Write("***ERROR******", 0);
    Write("\n", 0);
    Write("***ERROR***", 0);
    WriteTime();
    Write(text.c_str(), 0);
    Write("\n", 0);
    Write("***ERROR******", 0);
    Write("\n", 0);
    Flush();
}
