/*
 * Tests how Application::Execute starts, runs and ends a RecordingApplication, which records each
 * handler call as a string in its calls vector, and checks the log that ReadLog returns. Most
 * tests destroy their application object before calling SDL_Quit, so the next test starts with no
 * registered object and SDL shut down. Parameterised suites cover two cases. One is a second
 * application object made before or during the loop. The other is the exit lines written for a
 * zero and a nonzero code. A last test checks how the two drop-shadow switches combine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RecordingApplication.h"
#include "TestClock.h"

using Calls = std::vector<std::string>;

namespace {

int Execute() {
    // Runs the loop with argc 0 and a null argv.
    return Application::Execute(0, nullptr);
}

bool LogHas(const std::string& text) {
    // True if the text occurs anywhere in what ReadLog returns.
    return ReadLog().find(text) != std::string::npos;
}

TEST(ApplicationStart, ExecuteWithoutApplicationObjectReturnsMinusThree) {
    // The -3 path needs no application to be registered, so an object left from an earlier test
    // would break this case.
    ASSERT_EQ(nullptr, Application::GetApplication());
    EXPECT_EQ(-3, Execute());
    EXPECT_TRUE(LogHas("Execute called without an application object"));
}

TEST(ApplicationStart, FailedInitEndsWithMinusFourAfterOnExit) {
    auto app = std::make_unique<RecordingApplication>();
    // initResult false makes OnInit fail. The expected calls show that OnExit still runs after a
    // failed init and that no pass runs.
    app->initResult = false;
    EXPECT_EQ(-4, Execute());
    EXPECT_EQ((Calls{"Init", "Exit"}), app->calls);
    EXPECT_TRUE(LogHas("Exiting (Possibly Abnormally) with code -4"));
    app.reset();
    SDL_Quit();
}

TEST(ApplicationStart, FailedSdlStartStillInitialisesButRunsNoPass) {
    // An unknown video driver makes SDL's start fail. Init and Exit are still called, but no Idle
    // or DoIt, and the code is -1.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    auto app = std::make_unique<RecordingApplication>();
    EXPECT_EQ(-1, Execute());
    EXPECT_EQ((Calls{"Init", "Exit"}), app->calls);
    EXPECT_TRUE(LogHas("Failed to Init SDL: "));
    // The error block names the source file that logged the failure.
    EXPECT_TRUE(LogHas("File: framework/src/Application"));
    app.reset();
    SDL_Quit();
}

TEST(ApplicationStart, StartsSdlWithUnicodeAndKeyRepeat) {
    auto app = std::make_unique<RecordingApplication>();
    EXPECT_EQ(app.get(), Application::GetApplication());
    // Constructing the application starts SDL video and audio at once, before Execute is called.
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_AUDIO));
    // No timer thread waking every millisecond.
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_TIMER));
    // Passing -1 queries the Unicode translation state without changing it; 1 means it is on.
    EXPECT_EQ(1, SDL_EnableUNICODE(-1));
    int delay = 0;
    int interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    // The first repeat comes after 500 ms, then one every 60 ms.
    EXPECT_EQ(500, delay);
    EXPECT_EQ(60, interval);
    app.reset();
    EXPECT_EQ(nullptr, Application::GetApplication());
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "the registered application releases SDL";
}

TEST(ApplicationStart, SeedIsTheTickCountAtConstruction) {
    // The tick count is fixed at 4242 and advanced only after construction, which shows the seed
    // is taken at construction and not when GetSeed is called.
    TestClock clock(4242);
    auto app = std::make_unique<RecordingApplication>();
    clock.Advance(100);
    EXPECT_EQ(4242u, app->GetSeed());
    app.reset();
    SDL_Quit();
}

TEST(ApplicationStart, NewApplicationAfterTheFirstIsDestroyedRunsNormally) {
    // Destroying the first object clears the registration, so the second one registers and runs
    // one default pass: Idle 0, DoIt, then Exit.
    auto first = std::make_unique<RecordingApplication>();
    first.reset();
    auto second = std::make_unique<RecordingApplication>();
    EXPECT_EQ(0, Execute());
    EXPECT_EQ((Calls{"Init", "Idle 0", "DoIt", "Exit"}), second->calls);
    second.reset();
    SDL_Quit();
}

// A second application object, made before the loop or during a frame. Made before the loop,
// it is the one the loop runs.
struct SecondObjectCase {
    const char* name;
    bool duringFrame;
    // Empty for BeforeTheLoop: the loop ends with -2 before any handler of the first object is
    // called.
    Calls expectedCalls;
};

// Makes gtest print the case name in place of the struct's bytes.
void PrintTo(const SecondObjectCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondApplication : public ::testing::TestWithParam<SecondObjectCase> {};

TEST_P(SecondApplication, EndsTheLoopWithMinusTwo) {
    auto app = std::make_unique<RecordingApplication>();
    // With quitAfterPasses 0 the recorder does not quit by itself, so only the second object ends
    // the loop.
    app->quitAfterPasses = 0;
    std::unique_ptr<Application> second;
    if (GetParam().duringFrame) {
        // Made inside the first pass's DoIt. That pass still finishes, and Exit is called before
        // Execute returns -2.
        app->onDoIt = [&second](int) { second = std::make_unique<Application>(); };
    } else {
        second = std::make_unique<Application>();
    }
    EXPECT_EQ(-2, Execute());
    EXPECT_EQ(GetParam().expectedCalls, app->calls);
    // The newer object is the registered application after the run.
    EXPECT_EQ(second.get(), Application::GetApplication());
    EXPECT_TRUE(LogHas("Exiting (Possibly Abnormally) with code -2"));
    second.reset();
    app.reset();
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondApplication,
    ::testing::Values(SecondObjectCase{"BeforeTheLoop", false, {}},
                      SecondObjectCase{"DuringAFrame", true, {"Init", "Idle 0", "DoIt", "Exit"}}),
    [](const ::testing::TestParamInfo<SecondObjectCase>& info) { return info.param.name; });

// What the log says at the end of a run.
struct ExitLogCase {
    const char* name;
    int code;
    std::vector<std::string> expectedTexts;
    bool errorBlock;
};

void PrintTo(const ExitLogCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitLog : public ::testing::TestWithParam<ExitLogCase> {};

TEST_P(ExitLog, ReportsTheCode) {
    const ExitLogCase& c = GetParam();
    auto app = std::make_unique<RecordingApplication>();
    // The recorder quits with this code. Code 0 gives the normal exit line, and 3 gives the error
    // block and the abnormal exit line.
    app->quitCode = c.code;
    EXPECT_EQ(c.code, Execute());
    const std::string log = ReadLog();
    EXPECT_NE(std::string::npos, log.find("Framework version: 1.22")) << "the banner";
    for (const std::string& text : c.expectedTexts) {
        EXPECT_NE(std::string::npos, log.find(text)) << text << "\nin\n" << log;
    }
    EXPECT_EQ(c.errorBlock, log.find("***ERROR***") != std::string::npos) << log;
    app.reset();
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitLog,
    ::testing::Values(
        ExitLogCase{"Normal", 0, {"(Application:::", "): Exiting with code  0\n"}, false},
        ExitLogCase{"Abnormal",
                    3,
                    {"----> Code: -1   File: framework/src/Application   Line: ",
                     "Exiting (Possibly Abnormally) with code 3\n"},
                    true}),
    [](const ::testing::TestParamInfo<ExitLogCase>& info) { return info.param.name; });

// Dialog shadows are reported on only when both switches are on; DropShadowsAllowed follows the
// first switch alone.
TEST(DropShadowSwitches, DialogShadowsNeedBothSwitches) {
    struct Case {
        bool shadows, dialogShadows, expectedDialog;
    } cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        Application::AllowDropShadows(c.shadows);
        Application::AllowDialogDropShadows(c.dialogShadows);
        EXPECT_EQ(c.shadows, Application::DropShadowsAllowed());
        EXPECT_EQ(c.expectedDialog, Application::DialogDropShadowsAllowed())
            << c.shadows << " " << c.dialogShadows;
    }
}

}  // namespace
