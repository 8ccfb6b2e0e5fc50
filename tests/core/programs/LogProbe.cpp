// A short program run by the diagnostics tests as a separate process: it starts the log, writes
// a line, and then either closes the log cleanly or dies without closing it.
#include <csignal>
#include <cstring>

#include "Debug.h"

int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "close";
    Debug probe("Probe");
    probe.DebugVar(0, "probe run ending by %s", how);
    if (std::strcmp(how, "kill") == 0) {
        std::raise(SIGKILL);
    }
    Debug::CloseDebugFile();
    return 0;
}
