#include "Application.h"

#include "ImeHandler.h"
#include "Ticks.h"

namespace {
// Every subsystem but SDL's callback timers: their thread wakes every millisecond for as long as
// SDL runs, which costs the process CPU time on every frame although the framework's own timers
// run on the game clock inside the frame. Ticks and delays work without it; a game that wants
// SDL_AddTimer starts the subsystem itself with SDL_InitSubSystem (SDL_INIT_TIMER).
const Uint32 kSubsystems = 0xFFFF & ~static_cast<Uint32>(SDL_INIT_TIMER);
const int kKeyRepeatDelay = 500;
const int kKeyRepeatInterval = 60;
}  // namespace

Application* Application::_theApplication = nullptr;
std::atomic<int> Application::_quit{0};
std::atomic<int> Application::_quitCode{0};
Uint32 Application::_idleTime = 0;
int Application::_allowDropShadows = 1;
int Application::_allowDialogDropShadows = 0;
ImeHandler* Application::_ime = nullptr;

Application::Application() {
    SetName("Application");
    _quitCode = 0;
    _quit = 0;
    SetApplication(this);
    _seed = Ticks::Now();
    if (SDL_Init(kSubsystems) < 0) {
        DebugSet("framework/src/Application", __LINE__);
        DebugVar(-1, "Failed to Init SDL: %s", SDL_GetError());
        Quit(-1);
    }
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(kKeyRepeatDelay, kKeyRepeatInterval);
}

Application::~Application() {
    if (_theApplication == this) {
        _theApplication = nullptr;
        SDL_Quit();
    }
}

bool Application::OnInit(int /*argc*/, char** /*argv*/) {
    DebugInit();
    return true;
}

void Application::OnEvent(SDL_Event* /*event*/) {}

void Application::OnIdle(unsigned /*idleMilliseconds*/) {}

void Application::OnExit() {
    const int code = _quitCode;
    if (code != 0) {
        DebugSet("framework/src/Application", __LINE__);
        DebugVar(-1, "Exiting (Possibly Abnormally) with code %d", code);
    } else {
        DebugOut("Exiting with code ", 0);
    }
}

void Application::DoIt() {}

unsigned Application::GetSeed() {
    return _seed;
}

int Application::Execute(int argc, char** argv) {
    Application* app = _theApplication;
    if (!app) {
        Debug reporter("Application");
        reporter.DebugSet("framework/src/Application", __LINE__);
        reporter.DebugVar(-1, "Execute called without an application object");
        return -3;
    }
    if (!app->OnInit(argc, argv)) {
        // Recorded first so that OnExit logs the failed start rather than a normal exit.
        Quit(-4);
        app->OnExit();
        return -4;
    }
    while (!_quit && app->RunPass()) {
    }
    app->OnExit();
    return _quitCode;
}

bool Application::RunPass() {
    SDL_Event event;
    SDL_Event lastMotion;
    bool motionWaiting = false;
    int eventCount = 0;
    while (SDL_PollEvent(&event)) {
        ++eventCount;
        if (event.type == SDL_QUIT) {
            _quit = 1;
            break;
        }
        if (event.type == SDL_MOUSEMOTION) {
            lastMotion = event;
            motionWaiting = true;
        } else {
            OnEvent(&event);
        }
        _idleTime = 0;
    }
    if (_quit) {
        return false;
    }
    if (_ime) {
        _ime->ImeCheck();
    }
    if (eventCount == 0) {
        OnIdle(IdleMilliseconds());
    } else if (motionWaiting) {
        // All motion of the pass collapses into its last event, delivered after the others.
        OnEvent(&lastMotion);
    }
    DoIt();
    return true;
}

unsigned Application::IdleMilliseconds() {
    const Uint32 now = Ticks::Now();
    if (_idleTime == 0) {
        _idleTime = now;
        return 0;
    }
    return now - _idleTime;
}

void Application::SetApplication(Application* app) {
    // Registering a different object over a registered one means a second application.
    if (_theApplication && app && app != _theApplication) {
        Quit(-2);
    }
    _theApplication = app;
}

Application* Application::GetApplication() {
    return _theApplication;
}

void Application::Quit(int code) {
    _quitCode = code;
    _quit = 1;
}

void Application::AllowDropShadows(bool allow) {
    _allowDropShadows = allow ? 1 : 0;
}

void Application::AllowDialogDropShadows(bool allow) {
    _allowDialogDropShadows = allow ? 1 : 0;
}

bool Application::DropShadowsAllowed() {
    return _allowDropShadows != 0;
}

bool Application::DialogDropShadowsAllowed() {
    return _allowDropShadows != 0 && _allowDialogDropShadows != 0;
}

ImeHandler* Application::GetIme() {
    return _ime;
}

void Application::SetIme(ImeHandler* ime) {
    _ime = ime;
}
