/*
 * Builds the hostile-path cases and the log line expected when each is refused. Each case pairs a
 * maker, which creates its object at a given path and reports success, with the reason the refusal
 * should give. A test can then create each case in turn and look for the matching line.
 */
#include "HostileFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostileFiles {

namespace {

// Creates or empties the file, then sets its length with ftruncate so it reports size bytes
// without writing data. Returns false if either step fails.
bool SparseFile(const std::string& path, std::int64_t size) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (descriptor < 0) {
        return false;
    }
    const bool sized = ftruncate(descriptor, size) == 0;
    close(descriptor);
    return sized;
}

}  // namespace

std::vector<Case> Cases(std::int64_t limitBytes) {
    // One byte over the limit: a limit of 100 gives a 101-byte file and the reason "101 bytes is
    // over the limit of 100".
    const std::int64_t size = limitBytes + 1;
    return {
        {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         "not a regular file"},
        {"folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; },
         "not a regular file"},
        {"link to the zero device",
         [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; },
         "not a regular file"},
        // Sparse: it takes no disk space.
        {"file over the limit", [size](const std::string& path) { return SparseFile(path, size); },
         std::to_string(size) + " bytes is over the limit of " + std::to_string(limitBytes)},
    };
}

std::string RefusalLine(const std::string& kind, const std::string& path,
                        const std::string& reason) {
    return "Refusing to read " + kind + " file " + path + ": " + reason;
}

}  // namespace HostileFiles
