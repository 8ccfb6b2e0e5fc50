#pragma once

#include <string>

// What a command run through the shell printed, standard output and error together, and its
// exit code (-1 when it could not start or did not exit by itself).
struct CommandRun {
    int exitCode = -1;
    std::string output;
};

CommandRun RunCommand(const std::string& command);
