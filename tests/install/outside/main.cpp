// A program outside the project, built against the installed libraries: it logs a line, drains
// an empty input-method queue and closes the log.
#include <Arvo/Debug.h>
#include <Imequeue/imequeue.h>

#include <cstdio>

int main() {
    Debug outside("Outside");
    outside.DebugVar(0, "built against the installed Arvo %s",
                     Debug::GetFrameworkVersion().c_str());
    const int attach = InputMethod_Init();
    const int queued = InputMethod_GetEventNumber();
    Debug::CloseDebugFile();
    std::printf("attach %d, queued %d\n", attach, queued);
    return attach == INPUT_METHOD_NOT_AVAILABLE && queued == 0 ? 0 : 1;
}
