/*
 * Tests the Debug logging object, its profiling banks, its text conversion, the File wrapper and
 * the crash-marker files, by reading back debug.txt and other files in the test support folder.
 * LogMark records the log's length, so each test compares only the lines it wrote. Line and
 * FullName rebuild the expected time stamp and object name. TestClock fixes the tick count that
 * stamps each line and drives the profile timings. The crash tests spawn a separate probe program
 * so that a killed run can leave its files behind, and they close this process's own log first.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Debug.h"
#include "File.h"
#include "Framework.h"
#include "TestClock.h"
#include "TestFolders.h"

// Passed to posix_spawn, so the probe inherits this process's environment, including the
// support-folder redirection.
extern char** environ;

namespace {

std::string LogPath() {
    return TestFolders::Support() + "debug.txt";
}
std::string Log() {
    return TestFolders::ReadFile(LogPath());
}

// The part of the log written after this mark, so tests see only their own lines.
class LogMark {
public:
    // Relies on the log only growing after the mark; if it were shorter at read time, substr would
    // throw std::out_of_range.
    LogMark() : _offset(Log().size()) {}
    std::string Since() const { return Log().substr(_offset); }

private:
    size_t _offset;
};

std::string Line(Uint32 time, const std::string& body) {
    char stamp[32];
    // The time is right-aligned in ten columns and followed by a colon and a space; for example
    // 12345 gives five spaces, 12345, then ": ".
    std::snprintf(stamp, sizeof stamp, "%10d: ", static_cast<int>(time));
    return stamp + body + "\n";
}

std::string FullName(const std::string& name, const Debug& object) {
    // The object's name, three colons and its object number: the form the log shows for an object
    // with no position, size or id set.
    return "(" + name + ":::" + std::to_string(object.GetObjectNumber()) + ")";
}

}  // namespace

TEST(DebugLog, OrdinaryLineHasTimeStampFullNameAndText) {
    TestClock clock(12345);
    Debug cast("Cast");
    LogMark mark;
    // A level-0 message from a new object is written, stamped with the fixed clock's 12345.
    cast.DebugVar(0, "painted %d members", 3);
    EXPECT_EQ(mark.Since(), Line(12345, FullName("Cast", cast) + ": painted 3 members"));
}

TEST(DebugLog, FullNameShowsNamePartsOrShortNameAlone) {
    Debug sprite("Sprite");
    sprite.SetPos("10,20");
    sprite.SetSize("32x32");
    sprite.SetId("hero");
    // The parts are joined by colons; once a short name is set, it appears alone.
    EXPECT_EQ(sprite.GetFullName(), "(Sprite:10,20:32x32:hero)");
    sprite.SetShortName("H");
    EXPECT_EQ(sprite.GetFullName(), "(H)");
}

TEST(DebugLog, LevelFilteringTable) {
    struct Case {
        int objectLevel;
        int messageLevel;
        bool forced;
        bool flagOn;
        bool written;
    };
    // The rows show these rules. A positive level is written only below the object's level, so 3
    // is written on a level-4 object but not on a level-3 one. On a level-0 object, levels 0 and
    // -1 are written while the flag is on, and the flag off silences level 0. A forced object
    // writes level 5 even with its flag off.
    const Case cases[] = {
        {0, 3, false, true, false}, {3, 3, false, true, false}, {4, 3, false, true, true},
        {0, 0, false, true, true},  {0, -1, false, true, true}, {0, 0, false, false, false},
        {0, 5, true, false, true},
    };
    for (const Case& c : cases) {
        if (c.forced) {
            // ForceDebugOn affects the object constructed next, here this row's object.
            Debug::ForceDebugOn();
        }
        Debug object("Filter");
        object.SetLogLevel(c.objectLevel);
        object.SetDebugFlag(c.flagOn);
        LogMark mark;
        object.DebugVar(c.messageLevel, "message");
        EXPECT_EQ(mark.Since().find("message") != std::string::npos, c.written)
            << "object level " << c.objectLevel << ", message level " << c.messageLevel
            << (c.forced ? ", forced" : "") << (c.flagOn ? "" : ", flag off");
    }
}

TEST(DebugLog, ForcingAppliesOnlyToTheNextObject) {
    Debug::ForceDebugOn();
    Debug forced("Forced");
    Debug ordinary("Ordinary");
    // Both objects are switched off; only the one made right after forcing still writes, even at
    // level 5.
    forced.DebugOff();
    ordinary.DebugOff();
    LogMark mark;
    forced.DebugVar(5, "forced line");
    ordinary.DebugVar(0, "ordinary line");
    EXPECT_NE(mark.Since().find("forced line"), std::string::npos);
    EXPECT_EQ(mark.Since().find("ordinary line"), std::string::npos);
}

TEST(DebugLog, GlobalSwitchSilencesEveryObject) {
    Debug a("A");
    Debug b("B");
    LogMark mark;
    // DebugOff(true) on one object stops logging for every object, so b's line is dropped and
    // OkToLog is false; DebugOn(true) on a turns it back on for b as well.
    a.DebugOff(true);
    b.DebugVar(0, "while off");
    EXPECT_FALSE(b.OkToLog());
    a.DebugOn(true);
    b.DebugVar(0, "back on");
    EXPECT_EQ(mark.Since().find("while off"), std::string::npos);
    EXPECT_NE(mark.Since().find("back on"), std::string::npos);
}

TEST(DebugLog, ErrorBlockCarriesThePendingLocationOnce) {
    TestClock clock(500);
    Debug canvas("Canvas");
    const std::string name = FullName("Canvas", canvas);
    LogMark mark;
    // With fast failure on, the first error is also announced on stderr, and only the first.
    Debug::ShowFastFailure(1);
    testing::internal::CaptureStderr();
    // DebugSet stores a file and line that only the next error prints; the second error has no
    // location.
    canvas.DebugSet("f", 12);
    canvas.DebugVar(-1, "first");
    canvas.DebugVar(-1, "second");
    const std::string notices = testing::internal::GetCapturedStderr();
    const std::string notice = "Captain - We have a Problem in DEBUG.TXT For You";
    const size_t first = notices.find(notice);
    EXPECT_NE(first, std::string::npos) << notices;
    EXPECT_EQ(notices.find(notice, first + 1), std::string::npos) << notices;
    EXPECT_EQ(Debug::ShowFastFailure(0), 0) << "the switch turns itself off";
    // Each level -1 message gets its own ***ERROR*** block, and only the first carries the Code -1
    // location and the ***Error*** prefix.
    const std::string expected =
        "***ERROR******\n***ERROR***" +
        Line(500, name + ": \n\n----> Code: -1   File: f   Line: 12\n\n***Error***      first") +
        "***ERROR******\n" + "***ERROR******\n***ERROR***" + Line(500, name + ": second") +
        "***ERROR******\n";
    EXPECT_EQ(mark.Since(), expected);
}

TEST(DebugLog, CaughtExceptionBlockStartsWithFiveMarkers) {
    TestClock clock(7);
    LogMark mark;
    Debug::DebugCatch("x");
    const std::string log = mark.Since();
    std::string markers;
    for (int i = 0; i < 5; ++i) {
        markers += "***CATCH-ERROR***";
    }
    // The five catch markers come first, then an ordinary error block whose text is x.
    ASSERT_EQ(log.rfind(markers + "\n***ERROR******\n***ERROR***", 0), 0u) << log;
    EXPECT_NE(log.find(": x\n***ERROR******\n"), std::string::npos) << log;
}

TEST(DebugLog, LongMessageIsCutAtTheBuffer) {
    Debug object("Long");
    LogMark mark;
    const std::string huge(10000, 'Q');
    object.DebugSet("framework/src/Long", 1);
    object.DebugVar(-1, "%s", huge.c_str());
    const std::string log = mark.Since();
    const size_t firstA = log.find('Q');
    const size_t lastA = log.rfind('Q');
    ASSERT_NE(firstA, std::string::npos);
    const std::string prefix =
        "\n\n----> Code: -1   File: framework/src/Long   Line: 1\n\n***Error***      ";
    // The whole formatted error, location prefix included, is one byte shorter than
    // kDebugBufferSize, so the run of Qs is kDebugBufferSize - 1 - prefix length long.
    EXPECT_EQ(lastA - firstA + 1, Debug::kDebugBufferSize - 1 - prefix.size());
}

TEST(DebugLog, BannerNamesVersionsAndProduct) {
    Debug::SetProductName("Gem Drop");
    Debug::SetProductVersion("2.1");
    Debug::SetProductDistributor("acme");
    Debug object("Banner");
    LogMark mark;
    object.DebugInit();
    EXPECT_EQ(mark.Since(), std::string(50, '-') + "\n" + object.GetCopyright() +
                                "\nFramework version: 1.22\nGem Drop Version: 2.1 (acme)\n" +
                                std::string(49, '-') + "\n");
}

TEST(DebugLog, DebugOutForms) {
    TestClock clock(1);
    Debug object("Out");
    const std::string name = FullName("Out", object);
    LogMark mark;
    object.DebugOut("Exiting with code ", 0);
    object.DebugOut("a", std::string("b"));
    object.DebugRaw("raw text");
    EXPECT_EQ(mark.Since(),
              Line(1, name + ": Exiting with code  0") + Line(1, name + ": a b") + "raw text\n");
}

TEST(DebugProfile, DumpReportsTotalCountAndMeanInMicroseconds) {
    TestClock clock(1000);
    // Bank 1 stores marks under their own slot number; bank 0 turns profiling off.
    Debug::SetNowIdx(1);
    Debug object("Profiled");
    for (int i = 0; i < 4; ++i) {
        object.MarkNow(2);
        clock.Advance(i == 0 ? 4 : 2);
        object.DoneNow(2);
    }
    LogMark mark;
    object.DumpProfile();
    // The intervals are 4, 2, 2 and 2 ticks. The line reads slot 2, total 10, count 4 and mean
    // 2500, which is 10 / 4 = 2.5 ms written in microseconds.
    EXPECT_NE(mark.Since().find(": Quick Profile = 2, 10,  4, 2500\n"), std::string::npos)
        << mark.Since();
    // Sets the bank back to 0, which turns profiling off again.
    Debug::SetNowIdx(0);
}

TEST(DebugProfile, SecondBankReportsSlotsFromTen) {
    TestClock clock(1000);
    Debug::SetNowIdx(2);
    Debug object("Profiled");
    object.MarkNow(3);
    clock.Advance(6);
    object.DoneNow(3);
    LogMark mark;
    object.DumpProfile();
    // Bank 2 reports slot 3 as 13, the slot plus 10. One 6-tick interval gives total 6, count 1
    // and mean 6000 microseconds.
    EXPECT_NE(mark.Since().find("Quick Profile = 13, 6,  1, 6000"), std::string::npos);
    Debug::SetNowIdx(0);
}

TEST(DebugProfile, InvalidBankSwitchesProfilingOff) {
    Debug::SetNowIdx(2);
    // 7 is out of range, so the bank becomes 0 and the call is logged; the later marks record
    // nothing.
    Debug::SetNowIdx(7);
    EXPECT_EQ(Debug::GetNowIdx(), 0);
    TestClock clock(1000);
    Debug object("Idle");
    object.MarkNow(1);
    clock.Advance(5);
    object.DoneNow(1);
    LogMark mark;
    object.DumpProfile();
    EXPECT_EQ(mark.Since().find("Quick Profile"), std::string::npos);
    EXPECT_NE(Log().find("Called Set Now Idx = 7"), std::string::npos);
}

TEST(DebugConversion, UnicodeRoundTripExtendsHighBytesAndCutsLongText) {
    // C2U widens each char as a signed value, so 0xE9 becomes 0xFFE9, and a 0 unit ends the
    // result; U2C turns it back into 0xE9.
    const Uint16* units = Debug::C2U(std::string("A\xE9"));
    EXPECT_EQ(units[0], 0x41);
    EXPECT_EQ(units[1], 0xFFE9);
    EXPECT_EQ(units[2], 0);
    Debug object("Convert");
    EXPECT_STREQ(object.U2C(units), "A\xE9");

    const std::string longText(5000, 'q');
    units = Debug::C2U(longText);
    // Text longer than the buffer is cut to kConversionBufferUnits - 1 characters.
    EXPECT_EQ(std::string(object.U2C(units)).size(), size_t(Debug::kConversionBufferUnits - 1));
}

TEST(DebugFiles, SaveCrashCheckCreatesOneMarkerAndRemovesIt) {
    const std::string marker = TestFolders::Support() + "YesSaveCrash.txt";
    // Calling it twice still leaves one marker holding 1; false removes it.
    Debug::SaveCrashCheck(true);
    Debug::SaveCrashCheck(true);
    EXPECT_EQ(TestFolders::ReadFile(marker), "1");
    Debug::SaveCrashCheck(false);
    EXPECT_FALSE(TestFolders::Exists(marker));
}

TEST(DebugFiles, CrashMarkerExistsWhileRunningAndCloseRemovesIt) {
    Debug object("Run");
    // crash.txt holds 1 while a log is open, and a normal close removes it, so a file left behind
    // marks a run that did not close.
    EXPECT_EQ(TestFolders::ReadFile(TestFolders::Support() + "crash.txt"), "1");
    Debug::CloseDebugFile();
    EXPECT_FALSE(TestFolders::Exists(TestFolders::Support() + "crash.txt"));
}

TEST(DebugFiles, LeakReportListsOnlyLiveObjects) {
    // Objects still alive at CloseDebugFile are listed as number-name, with noname for the unnamed
    // one; an object already destroyed is not listed.
    auto* kept = new Debug("Kept");
    auto* unnamed = new Debug();
    { Debug gone("Gone"); }
    const int keptNumber = kept->GetObjectNumber();
    const int unnamedNumber = unnamed->GetObjectNumber();
    Debug::CloseDebugFile();
    const std::string log = Log();
    EXPECT_NE(log.find("Object Not Cleaned UP: " + std::to_string(keptNumber) + "-Kept, "),
              std::string::npos);
    EXPECT_NE(log.find("Object Not Cleaned UP: " + std::to_string(unnamedNumber) + "-noname, "),
              std::string::npos);
    EXPECT_EQ(log.find("-Gone, "), std::string::npos);
    EXPECT_NE(log.find("You Left 2 objects not cleaned up"), std::string::npos);
    delete kept;
    delete unnamed;
}

// A game makes objects all the time and object numbers only come round again after 100,000 of
// them: a finished object's long name must not stay in the table until then.
TEST(DebugFiles, FinishedObjectsGiveTheirNamesMemoryBack) {
    const std::string longName(200, 'n');
    { Debug warmUp(longName); }
    // uordblks is the total of bytes currently allocated on the heap.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 5000; ++i) {
        Debug object(longName);
    }
    const size_t after = mallinfo2().uordblks;
    // Kept names would hold about 5000 x 200 bytes.
    EXPECT_LT(after, before + 100 * 1024) << "heap in use grew from " << before << " to " << after;
}

TEST(DebugFiles, ClosedLogStaysClosedAndKeepsItsLines) {
    Debug before("Before");
    before.DebugVar(0, "last words");
    // After CloseDebugFile a new object cannot log: OkToLog is false and its line is not written,
    // while the earlier lines stay in the file.
    Debug::CloseDebugFile();
    Debug after("After");
    after.DebugVar(0, "after closing");
    EXPECT_FALSE(after.OkToLog());
    const std::string log = Log();
    EXPECT_NE(log.find("last words"), std::string::npos);
    EXPECT_EQ(log.find("after closing"), std::string::npos);
}

TEST(DebugFiles, FileWriteCountsTable) {
    struct Case {
        int count;
        const char* written;
    };
    // A count of 0, a negative count, or one at or above the text's length writes all six bytes; 3
    // writes three. Write returns 1 in every row.
    const Case cases[] = {{0, "abcdef"}, {3, "abc"}, {-1, "abcdef"}, {6, "abcdef"}, {99, "abcdef"}};
    const std::string path = TestFolders::Work() + "/write.txt";
    for (const Case& c : cases) {
        File file(path);
        ASSERT_TRUE(file.OpenW());
        EXPECT_EQ(file.Write("abcdef", c.count), 1);
        file.Close();
        EXPECT_EQ(TestFolders::ReadFile(path), c.written) << "count " << c.count;
    }
}

TEST(DebugFiles, FileStatesAndFailures) {
    // The folder does not exist, so the open fails and later calls give their failure values: 0
    // from Read and Write, -1 from Tell and Seek.
    File missing(TestFolders::Work() + "/no/such/file.txt");
    EXPECT_EQ(missing.GetState(), File::kNeverOpened);
    EXPECT_FALSE(missing.OpenR());
    EXPECT_EQ(missing.GetState(), File::kOpenFailed);
    char buffer[4];
    EXPECT_EQ(missing.Read(buffer, 4), 0);
    EXPECT_EQ(missing.Write("x", 0), 0);
    EXPECT_EQ(missing.Tell(), -1);
    EXPECT_EQ(missing.Seek(0, SEEK_SET), -1);

    const std::string path = TestFolders::Work() + "/data.bin";
    TestFolders::WriteFile(path, "12345678");
    File file(path);
    ASSERT_TRUE(file.OpenR());
    EXPECT_STREQ(file.GetExtension(), "bin");
    // Read returns 1 when it reads the full count.
    EXPECT_EQ(file.Read(buffer, 4), 1);
    EXPECT_EQ(std::string(buffer, 4), "1234");
    EXPECT_EQ(file.Read(buffer, 8), 0);
    file.Close();
    EXPECT_EQ(file.GetState(), File::kClosed);
    // Delete returns 0 on success, after which FileExists reports the file gone.
    EXPECT_EQ(File::Delete(path), 0);
    EXPECT_FALSE(Debug::FileExists(path));
}

TEST(DebugFiles, SupportFolderFollowsTheDataHomeWhenNotRedirected) {
    // With ARVO_SUPPORT_DIR set, the support folder is the test's folder. Without it, the folder
    // is XDG_DATA_HOME/Arvo/<program name>/, and it is created.
    EXPECT_EQ(GetApplicationSupportFolder(), TestFolders::Support());
    const std::string redirected = TestFolders::Support();
    const std::string dataHome = TestFolders::Work() + "/data";
    unsetenv("ARVO_SUPPORT_DIR");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const std::string folder = GetApplicationSupportFolder();
    // Restores the redirection before the checks, so a failing expectation cannot leave later
    // tests writing under the data home.
    setenv("ARVO_SUPPORT_DIR", redirected.c_str(), 1);
    EXPECT_EQ(folder, dataHome + "/Arvo/" + program_invocation_short_name + "/");
    EXPECT_TRUE(TestFolders::Exists(folder));
}

namespace {

// Runs the log probe in this test's support folder; returns its wait status.
int RunProbe(const char* how) {
    pid_t pid;
    // argv[0] is the probe's path and argv[1] chooses how its run ends, by kill or by close.
    char* argv[] = {const_cast<char*>(ARVO_LOG_PROBE), const_cast<char*>(how), nullptr};
    if (posix_spawn(&pid, ARVO_LOG_PROBE, nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    // Waits for the probe to end, so its files are complete before the test reads them.
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(DebugCrash, KilledRunLeavesItsLogAsLastCrash) {
    // This test process holds its own log open in the same folder; close it first so the probes
    // own the folder.
    Debug::CloseDebugFile();
    const std::string support = TestFolders::Support();
    // The probe killed by a signal leaves crash.txt behind, marking a run that did not close.
    const int killed = RunProbe("kill");
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_TRUE(TestFolders::Exists(support + "crash.txt"));

    // The next probe finds crash.txt, keeps the killed run's debug.txt as LastCrash.txt and starts
    // a fresh log; its normal close removes crash.txt.
    ASSERT_EQ(RunProbe("close"), 0);
    EXPECT_NE(TestFolders::ReadFile(support + "LastCrash.txt").find("probe run ending by kill"),
              std::string::npos);
    EXPECT_NE(TestFolders::ReadFile(support + "debug.txt").find("probe run ending by close"),
              std::string::npos);
    EXPECT_EQ(TestFolders::ReadFile(support + "debug.txt").find("by kill"), std::string::npos);
    EXPECT_FALSE(TestFolders::Exists(support + "crash.txt"));
}

TEST(DebugCrash, KeptCrashLogsGetADatedName) {
    // With the save-crash marker present, the kept log gets a dated crash_ name in place of
    // LastCrash.txt.
    Debug::SaveCrashCheck(true);
    Debug::CloseDebugFile();
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(WIFSIGNALED(RunProbe("kill")));
    ASSERT_EQ(RunProbe("close"), 0);
    EXPECT_FALSE(TestFolders::Exists(support + "LastCrash.txt"));

    std::vector<std::string> dated;
    for (const auto& entry : std::filesystem::directory_iterator(support)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash_", 0) == 0) {
            dated.push_back(name);
        }
    }
    // Exactly one dated file is expected, so the kept log was not written twice.
    ASSERT_EQ(dated.size(), 1u);
    // crash_MM_DD_YYYY_HHMM.txt
    EXPECT_EQ(dated[0].size(), std::string("crash_12_12_2026_1405.txt").size());
    EXPECT_NE(TestFolders::ReadFile(support + dated[0]).find("probe run ending by kill"),
              std::string::npos);
}
