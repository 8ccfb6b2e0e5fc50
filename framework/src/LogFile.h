#pragma once

#include <string>

#include "File.h"

// The file the diagnostic log is written through: timestamped lines and error blocks.
class LogFile : public File {
public:
    // Empties the file, then keeps it open for appending.
    explicit LogFile(const std::string& name);

    void OutLine(const std::string& text);
    void ErrLine(int code, const std::string& text);
    void WriteTime();
};
