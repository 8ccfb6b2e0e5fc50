#pragma once

#include <SDL.h>

#include <atomic>

#include "MessageHandler.h"

class ImeHandler;

// The single application object: starts SDL, holds the quit request and exit code, and runs
// the event loop that feeds SDL events to it and calls it when idle and once per pass.
class Application : public MessageHandler {
public:
    // The registered application object; a game normally reads it through GetApplication.
    static Application* _theApplication;

    // Registers this object and starts SDL with every subsystem but the callback timers (whose
    // thread would wake every millisecond), Unicode translation and key repeat. A failed start
    // requests quit with code -1; a second object requests code -2.
    Application();
    // Unregisters this object and releases SDL when it is the registered application.
    ~Application() override;

    // Writes the log banner.
    virtual bool OnInit(int argc, char** argv);
    // Called by the loop for every SDL event; EventHandler dispatches it to the named handlers.
    virtual void OnEvent(SDL_Event* event);
    // Called on passes that found no event, with the milliseconds since the first of them.
    virtual void OnIdle(unsigned idleMilliseconds);
    // Called once after the loop has ended, before Execute returns.
    virtual void OnExit();
    // Runs once per pass of the loop.
    virtual void DoIt();
    // The seed the application was started with.
    virtual unsigned GetSeed();

    // Runs the registered application until quit. Returns the quit code, or -3 without an
    // application object and -4 when its OnInit fails.
    static int Execute(int argc, char** argv);
    static void SetApplication(Application* app);
    static Application* GetApplication();
    // Safe to call from any thread: the loop sees the request at its next test.
    static void Quit(int code);

    static void AllowDropShadows(bool allow);
    static void AllowDialogDropShadows(bool allow);
    static bool DropShadowsAllowed();
    // True only when both switches are on.
    static bool DialogDropShadowsAllowed();

    // The input-method handler the loop consults; not owned, null when none is installed.
    static ImeHandler* GetIme();
    static void SetIme(ImeHandler* ime);

private:
    // One pass of the loop; false when a quit request ends it before DoIt.
    bool RunPass();
    static unsigned IdleMilliseconds();

    unsigned _seed = 0;

    static std::atomic<int> _quit;
    static std::atomic<int> _quitCode;
    // Tick count of the first idle pass since the last event; 0 while not idle.
    static Uint32 _idleTime;
    static int _allowDropShadows;
    static int _allowDialogDropShadows;
    static ImeHandler* _ime;
};
