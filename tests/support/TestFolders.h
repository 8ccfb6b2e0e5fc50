#pragma once

#include <string>

// Folders of the isolated test process (see support/isolate).
namespace TestFolders {
// The application-support folder, ending in "/".
std::string Support();
// A scratch folder for the test's own files (configuration, images, sounds).
std::string Work();
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes a whole file, creating or replacing it; false on failure.
bool WriteFile(const std::string& path, const std::string& contents);
bool Exists(const std::string& path);
// The whole diagnostic log ("debug.txt" in the support folder), flushed first so it is complete.
std::string LogText();
bool Contains(const std::string& text, const std::string& part);
}  // namespace TestFolders
