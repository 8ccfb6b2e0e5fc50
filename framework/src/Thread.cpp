#include "Thread.h"

Thread::Thread(MessageHandler* parent) : MessageHandler(parent) {
    SetName("Thread");
}

Thread::~Thread() {
    if (_running) {
        Stop();
    }
    Wait();
}

void Thread::OnStart() {}

void Thread::OnStop() {}

void Thread::OnPause() {}

void Thread::OnResume() {}

SDL_Thread* Thread::GetThread() {
    return _thread;
}

Uint32 Thread::GetThreadID() {
    return _threadId;
}

void Thread::Start() {
    if (_running) {
        return;
    }
    // A body told to stop may still be finishing; two bodies must never share this object.
    Wait();
    _returnValue = 0;
    _running = true;
    OnStart();
    _threadId = 0;
    SDL_Thread* thread = SDL_CreateThread(&Thread::ThreadFunction, this);
    if (!thread) {
        DebugSet("framework/src/Thread", __LINE__);
        DebugVar(-1, "Could not create a thread: %s", SDL_GetError());
        Stop();
        return;
    }
    _thread = thread;
    // Some SDL 1.2 implementations learn the new thread's id only once it runs; the body then
    // records it itself.
    if (const Uint32 id = SDL_GetThreadID(thread)) {
        _threadId = id;
    }
}

void Thread::Stop() {
    _running = false;
    OnStop();
}

void Thread::Pause() {
    _paused = true;
    OnPause();
}

void Thread::Resume() {
    _paused = false;
    OnResume();
}

bool Thread::IsPaused() {
    return _paused;
}

bool Thread::IsRunning() {
    return _running;
}

void Thread::Kill() {
    if (_thread) {
        _running = false;
        Wait();
        _threadId = 0;
        _returnValue = -1;
    }
    Stop();
}

int Thread::GetReturnValue() {
    return _returnValue;
}

int Thread::OnExecute() {
    _returnValue = 0;
    return 0;
}

int Thread::ThreadFunction(void* object) {
    Thread* thread = static_cast<Thread*>(object);
    thread->_threadId = SDL_ThreadID();
    const int result = thread->OnExecute();
    // The flag itself, not the virtual IsRunning: the owner may already be destroying the
    // subclass after seeing the body clear it.
    if (thread->_running) {
        thread->Stop();
    }
    return result;
}

void Thread::Wait() {
    SDL_Thread* thread = _thread;
    // Joining its own thread would never return.
    if (!thread || SDL_ThreadID() == SDL_GetThreadID(thread)) {
        return;
    }
    if (_thread.compare_exchange_strong(thread, nullptr)) {
        SDL_WaitThread(thread, nullptr);
    }
}
