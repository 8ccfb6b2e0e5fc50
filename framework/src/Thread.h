#pragma once

#include <SDL.h>

#include <atomic>

#include "MessageHandler.h"

// A worker on its own SDL thread with cooperative start, stop, pause and resume flags; the
// body is OnExecute, which must watch IsRunning (and IsPaused) and return when asked.
//
// Waiting: Stop only clears the flag. The body is waited for (joined) by Start before a new body
// starts, by Kill and by the destructor, so a Thread is never freed while its body runs on it.
// The base destructor runs after the subclass's, though: a subclass whose body may still be
// running when it is destroyed should call Stop and Wait in its own destructor.
class Thread : public MessageHandler {
public:
    explicit Thread(MessageHandler* parent = nullptr);
    // Stops the body when still running and waits for it to return.
    ~Thread() override;

    virtual void OnStart();
    virtual void OnStop();
    virtual void OnPause();
    virtual void OnResume();
    virtual SDL_Thread* GetThread();
    virtual Uint32 GetThreadID();
    virtual void Start();
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused();
    virtual bool IsRunning();
    // Asks the body to stop and waits for it to return (SDL's forced kill cancels a thread
    // wherever it is, possibly holding the log's lock); then the return value is -1.
    virtual void Kill();
    virtual int GetReturnValue();
    // The body; its result is the SDL thread's exit value.
    virtual int OnExecute();

    // The entry point handed to SDL; object is the Thread.
    static int ThreadFunction(void* object);

    // Blocks until the current body has returned; does nothing without one or on the body's
    // own thread.
    void Wait();

protected:
    // Written by one thread and read by the other, so each is atomic. A body that clears
    // _running itself before it returns ends without Stop (and OnStop) being called.
    std::atomic<bool> _paused{false};
    std::atomic<bool> _running{false};
    std::atomic<int> _returnValue{0};

private:
    std::atomic<SDL_Thread*> _thread{nullptr};
    std::atomic<Uint32> _threadId{0};
};
