#include "WebUpdater.h"

#include "Framework.h"

WebUpdater::WebUpdater(Framework* framework, int kind, const std::string& first,
                       const std::string& second)
    : Thread(framework), _requestKind(kind), _firstText(first), _secondText(second) {
    SetName("WebUpdater");
    Start();
}

WebUpdater::~WebUpdater() {
    if (IsRunning()) {
        Stop();
    }
    Wait();
}

int WebUpdater::OnExecute() {
    _returnValue = 1;
    // Cleared by the body itself, so the owner sees the end by polling IsRunning and no Stop
    // runs on this thread while the owner may already be deleting the worker.
    _running = false;
    return 1;
}

std::string WebUpdater::GetUpdaterResponse() {
    return _response;
}
