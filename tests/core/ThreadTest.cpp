#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>

#include "MessageHandler.h"
#include "Thread.h"

namespace {

constexpr Uint32 kGuardMs = 10000;  // only bounds a hang; no test measures time

// Semaphores opened and closed with the test.
class Semaphore {
public:
    Semaphore() : _sem(SDL_CreateSemaphore(0)) {}
    ~Semaphore() { SDL_DestroySemaphore(_sem); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    void Post() { SDL_SemPost(_sem); }
    bool Wait() { return SDL_SemWaitTimeout(_sem, kGuardMs) == 0; }

private:
    SDL_sem* _sem;
};

// A body that reports its start and every change of the pause flag, runs until asked to stop
// and returns 7; the hook calls are counted on the calling thread.
class Worker : public Thread {
public:
    explicit Worker(MessageHandler* parent = nullptr) : Thread(parent) {}
    ~Worker() override {
        Stop();
        Wait();
    }

    void OnStart() override { ++_starts; }
    void OnStop() override { ++_stops; }
    void OnPause() override { ++_pauses; }
    void OnResume() override { ++_resumes; }
    int OnExecute() override {
        _bodyThread = SDL_ThreadID();
        ++_bodies;
        _entered.Post();
        bool paused = false;
        while (IsRunning() && !_returnOnItsOwn) {
            if (IsPaused() != paused) {
                paused = !paused;
                (paused ? _sawPause : _sawResume).Post();
            }
            SDL_Delay(1);
        }
        if (_clearRunning) {
            _running = false;
        }
        _finished = true;
        return 7;
    }

    std::atomic<int> _starts{0}, _stops{0}, _pauses{0}, _resumes{0}, _bodies{0};
    std::atomic<Uint32> _bodyThread{0};
    std::atomic<bool> _returnOnItsOwn{false}, _clearRunning{false}, _finished{false};
    Semaphore _entered, _sawPause, _sawResume;
};

}  // namespace

TEST(Thread, StartRunsTheBodyOnItsOwnThreadUntilStopped) {
    MessageHandler parent;
    Worker worker(&parent);
    EXPECT_EQ(worker.GetParent(), &parent);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.GetThread(), nullptr);

    worker.Start();
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_EQ(worker._starts, 1);
    ASSERT_TRUE(worker._entered.Wait());
    EXPECT_NE(worker.GetThread(), nullptr);
    EXPECT_NE(worker._bodyThread.load(), SDL_ThreadID());
    EXPECT_EQ(worker.GetThreadID(), worker._bodyThread.load());

    // Start while running is ignored.
    worker.Start();
    EXPECT_EQ(worker._starts, 1);

    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker._stops, 1);
    worker.Wait();
    EXPECT_TRUE(worker._finished);
    EXPECT_EQ(worker._bodies, 1);
    // The body saw the flag cleared, so it did not stop a second time.
    EXPECT_EQ(worker._stops, 1);
}

TEST(Thread, PauseAndResumeOnlySetTheFlagTheBodyWatches) {
    Worker worker;
    worker.Start();
    ASSERT_TRUE(worker._entered.Wait());

    worker.Pause();
    EXPECT_TRUE(worker.IsPaused());
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_EQ(worker._pauses, 1);
    ASSERT_TRUE(worker._sawPause.Wait());

    worker.Resume();
    EXPECT_FALSE(worker.IsPaused());
    EXPECT_EQ(worker._resumes, 1);
    ASSERT_TRUE(worker._sawResume.Wait());
}

TEST(Thread, BodyReturningWhileRunningIsStoppedForIt) {
    Worker worker;
    worker._returnOnItsOwn = true;
    worker.Start();
    worker.Wait();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker._stops, 1);
}

// A body that clears the running flag itself ends without Stop.
TEST(Thread, BodyClearingRunningItselfEndsWithoutStop) {
    Worker worker;
    worker._returnOnItsOwn = true;
    worker._clearRunning = true;
    worker.Start();
    worker.Wait();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker._stops, 0);
}

TEST(Thread, StartAfterTheBodyEndedRunsAFreshBody) {
    Worker worker;
    worker.Start();
    ASSERT_TRUE(worker._entered.Wait());
    worker.Stop();
    worker.Start();
    ASSERT_TRUE(worker._entered.Wait());
    EXPECT_EQ(worker._bodies, 2);
    EXPECT_TRUE(worker.IsRunning());
}

TEST(Thread, KillEndsTheBodyBeforeReturningAndMarksItKilled) {
    Worker worker;
    worker.Start();
    ASSERT_TRUE(worker._entered.Wait());
    worker.Kill();
    EXPECT_TRUE(worker._finished);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.GetReturnValue(), -1);
    EXPECT_EQ(worker.GetThread(), nullptr);
    EXPECT_EQ(worker.GetThreadID(), 0u);
    EXPECT_EQ(worker._stops, 1);
}

// The body ends only when asked and marks its end outside the object, which is gone by the
// time the test looks.
namespace {
std::atomic<bool> lingeringEnded{false};
SDL_sem* lingeringEntered = nullptr;

class Lingering : public Thread {
public:
    int OnExecute() override {
        SDL_SemPost(lingeringEntered);
        // The flag, not the virtual IsRunning: this object is being destroyed meanwhile.
        while (_running) {
            SDL_Delay(1);
        }
        lingeringEnded = true;
        return 0;
    }
};
}  // namespace

TEST(Thread, DestructorWaitsForARunningBody) {
    lingeringEntered = SDL_CreateSemaphore(0);
    auto* thread = new Lingering;
    thread->Start();
    ASSERT_EQ(SDL_SemWaitTimeout(lingeringEntered, kGuardMs), 0);
    delete thread;
    EXPECT_TRUE(lingeringEnded);
    SDL_DestroySemaphore(lingeringEntered);
}

TEST(Thread, PlainThreadBodyReturnsZero) {
    Thread thread;
    thread.Start();
    thread.Wait();
    EXPECT_EQ(thread.GetReturnValue(), 0);
    EXPECT_FALSE(thread.IsRunning());
}
