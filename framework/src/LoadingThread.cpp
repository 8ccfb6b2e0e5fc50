#include "LoadingThread.h"

#include <SDL.h>

#include "Framework.h"
#include "ImageResources.h"

namespace {
constexpr Uint32 kStartPollMs = 20;
}  // namespace

LoadingThread::LoadingThread(Framework* framework, int kind, bool startNow,
                             const std::string& file1, const std::string& file2)
    : Thread(framework), _kind(kind), _file1(file1), _file2(file2), _started(startNow) {
    SetName("LoadingThread");
    Start();
}

LoadingThread::~LoadingThread() {
    // The body runs this object's OnExecute: it must have returned before the members go.
    if (IsRunning()) {
        Stop();
    }
    Wait();
}

int LoadingThread::OnExecute() {
    if (!WaitForStart()) {
        return 0;
    }
    const int result = Load();
    _returnValue = result;
    // Cleared by the body itself, so the owner sees the end by polling IsRunning and no Stop
    // (nor OnStop) follows.
    _running = false;
    return result;
}

void LoadingThread::StartLoading() {
    _started = true;
}

bool LoadingThread::WasStarted() {
    return _started;
}

bool LoadingThread::WaitForStart() {
    while (!_started) {
        // An owner that gives up before starting the work must not leave the body waiting.
        if (!IsRunning()) {
            return false;
        }
        SDL_Delay(kStartPollMs);
    }
    return true;
}

int LoadingThread::Load() {
    Framework* framework = GetFramework();
    if (_kind == kImageResources) {
        return LoadImageSections();
    }
    if (!framework) {
        return 0;
    }
    if (_kind == kMenuResources) {
        return framework->LoadMenuResources(true);
    }
    if (_kind == kGameResources) {
        return framework->LoadGameResources(true);
    }
    if (_kind >= kOtherResources) {
        return framework->LoadOtherResources(_kind, true);
    }
    return 0;
}

int LoadingThread::LoadImageSections() {
    try {
        ImageResources::Load(_file1);
        if (!_file2.empty()) {
            ImageResources::Load(_file2);
        }
    } catch (...) {
        DebugCatch("LoadingThread: loading the image sections failed");
        return 0;
    }
    return 1;
}

Framework* LoadingThread::GetFramework() {
    return dynamic_cast<Framework*>(GetParent());
}
