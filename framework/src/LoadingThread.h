#pragma once

#include <atomic>
#include <string>

#include "Thread.h"

class Framework;

// A worker that loads menu, game, image or other resources in the background while the shell
// shows its loading screen. The framework is its parent handler; the body waits until loading
// is started, does the work of its kind once and clears the running flag when done.
class LoadingThread : public Thread {
public:
    // Kinds of work.
    static constexpr int kMenuResources = 1;
    static constexpr int kGameResources = 2;
    static constexpr int kImageResources = 3;
    // This kind and every one above go to the framework's LoadOtherResources.
    static constexpr int kOtherResources = 100;

    // The body starts at once and waits for StartLoading unless startNow is set. The file
    // names are the image-registry sections loaded by kind 3; the second may be empty.
    LoadingThread(Framework* framework, int kind, bool startNow, const std::string& file1,
                  const std::string& file2);
    // Releases a body still waiting to start and waits for the body to return.
    ~LoadingThread() override;

    int OnExecute() override;
    virtual void StartLoading();
    virtual bool WasStarted();

    int GetKind() const { return _kind; }

private:
    // True once started; false when the thread was stopped while waiting.
    bool WaitForStart();
    int Load();
    int LoadImageSections();
    Framework* GetFramework();

    int _kind;
    std::string _file1;
    std::string _file2;
    std::atomic<bool> _started;
};
