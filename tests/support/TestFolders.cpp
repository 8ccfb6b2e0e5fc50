/*
 * Small file helpers for tests, with the support and work folders taken from environment
 * variables.
 */
#include "TestFolders.h"

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Debug.h"

namespace TestFolders {

std::string Support() {
    // When the variable is unset this is empty, so paths built on it become relative to the
    // working directory.
    const char* dir = std::getenv("ARVO_SUPPORT_DIR");
    return dir ? dir : "";
}

std::string Work() {
    const char* dir = std::getenv("ARVO_TEST_WORK_DIR");
    return dir ? dir : ".";
}

std::string ReadFile(const std::string& path) {
    // An unreadable file leaves nothing to copy, so the result is empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string LogText() {
    // Flushes the debug log through a Debug object first, so buffered lines are in the text that
    // is read.
    Debug flusher("LogReader");
    flusher.DebugFlush();
    return ReadFile(Support() + "debug.txt");
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace TestFolders
