#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Paths that must never be read whole: a FIFO (opening it would block), a folder, a link to
// /dev/zero (a file that never ends) and a sparse file just over a size limit.
namespace HostileFiles {

struct Case {
    const char* what;
    // Makes the hostile thing at the path.
    std::function<bool(const std::string& path)> make;
    // What the refusal's log line says about it.
    std::string reason;
};

// The four cases, the over-sized one one byte over limitBytes.
std::vector<Case> Cases(std::int64_t limitBytes);

// "Refusing to read <kind> file <path>: <reason>", the refusal's log line.
std::string RefusalLine(const std::string& kind, const std::string& path,
                        const std::string& reason);

}  // namespace HostileFiles
