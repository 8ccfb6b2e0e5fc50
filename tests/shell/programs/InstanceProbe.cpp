// A second copy of a game for the single-instance tests: asks to run, then either exits
// normally (0 when allowed, 3 when refused) or, with "die", dies while holding the marker.
#include <csignal>
#include <cstring>

#include "Framework.h"

int main(int argc, char** argv) {
    const bool dieHolding = argc > 1 && std::strcmp(argv[1], "die") == 0;
    if (!Framework::OkToRun()) {
        return 3;
    }
    if (dieHolding) {
        std::raise(SIGKILL);
    }
    Framework::ExitChecks();
    return 0;
}
