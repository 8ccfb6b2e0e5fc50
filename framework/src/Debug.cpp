#include "Debug.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include "File.h"
#include "Framework.h"
#include "LogFile.h"
#include "Rectangle.h"
#include "Ticks.h"

namespace {

// Class-wide log state. Built on first use, so objects constructed while the library loads
// (in any order of static initialisation) find it ready.
struct LogState {
    std::vector<std::string> leak = std::vector<std::string>(Debug::kLeakTableSize);
    std::string productName = "Unknown";
    std::string productNameShort = "Unknown";
    std::string productVersion = "Unknown";
    std::string productDistributor = "arvo";
};

LogState& State() {
    static LogState state;
    return state;
}

// Empties an object's entry and gives its name's memory back: numbers are not reused until the
// table wraps, so a name merely cleared would keep its buffer for the next 100,000 objects and a
// long-running game would grow by one name for every object it ever made.
void ForgetLeakEntry(int number) {
    std::string().swap(State().leak[number]);
}

// Constant-initialised, so usable before any dynamic initialisation has run.
std::mutex logMutex;
LogFile* logFile = nullptr;
int debugActive = 1;
int nextLeakId = 0;
bool finishedInit = false;
int forceDebugOn = 0;
int showFastFailure = 0;
int nowIdx = 0;
bool doneCrashCheck = false;
// Once closed, the log stays closed: reopening it would empty the finished log.
bool logClosed = false;
// Another copy of the game was running when this one started. Its log and crash marker are
// left alone: this copy logs into its own file and makes no crash check.
bool secondCopy = false;
char debugBuf[Debug::kDebugBufferSize];
Uint16 unicodeBuffer[Debug::kConversionBufferUnits];

const char* const kFrameworkVersion = "1.22";

std::string SupportPath(const std::string& name) {
    return GetApplicationSupportFolder() + name;
}

// The library's own files in the support folder that were something other than a regular
// file, reported once the log is open.
std::vector<std::string> replacedFiles;

// The log and the crash markers are plain files. Anything else under one of their names is
// removed so that a fresh file takes its place: a FIFO would block every open until another
// process opened its other end, and a link leading nowhere would create a file outside the
// folder. A folder is left alone; the file then cannot be written, and the game goes on.
void ReplaceIfNotRegular(const std::string& name) {
    const std::string path = SupportPath(name);
    if (File::IsForeignEntry(path) && ::unlink(path.c_str()) == 0) {
        replacedFiles.push_back(path);
    }
}

void WriteFastFailure() {
    std::fprintf(stderr, "framework/src/Debug: check failed: %s\n",
                 "Captain - We have a Problem in DEBUG.TXT For You");
}

// The library-wide object whose profile is dumped when the log closes. Constructing it opens
// the log and makes the crash check while the library loads.
struct LoadTimeObjects {
    Debug jt{"jt"};
    LoadTimeObjects() {
        std::lock_guard<std::mutex> lock(logMutex);
        finishedInit = true;
    }
};
LoadTimeObjects loadTimeObjects;

}  // namespace

Debug::Debug() {
    Init("");
}

Debug::Debug(const std::string& name) {
    Init(name);
}

Debug::Debug(const Debug& other) {
    Init(other._name);
    _position = other._position;
    _size = other._size;
    _shortName = other._shortName;
}

Debug& Debug::operator=(const Debug& other) {
    if (this != &other) {
        SetName(other._name);
        _position = other._position;
        _size = other._size;
        _shortName = other._shortName;
    }
    return *this;
}

Debug::~Debug() {
    {
        std::lock_guard<std::mutex> lock(logMutex);
        ForgetLeakEntry(_objectNumber);
    }
    DumpProfile();
}

std::string Debug::GetCopyright() {
    return "Arvo game framework - Copyright (c) 2026 the Arvo developers";
}

void Debug::Init(const std::string& name) {
    // Built by the first construction, so the state outlives every object, load-time ones too.
    LogState& state = State();
    std::lock_guard<std::mutex> lock(logMutex);
    if (!doneCrashCheck) {
        CheckAndSaveDebugFileIfPriorCrash();
    }
    if (!logFile && !logClosed) {
        const char* logName = secondCopy ? "debug-second-copy.txt" : "debug.txt";
        ReplaceIfNotRegular(logName);
        logFile = new LogFile(SupportPath(logName));
        for (const std::string& path : replacedFiles) {
            logFile->OutLine("Debug: " + path + " was not a regular file - replaced");
        }
        replacedFiles.clear();
    }
    _name = name;
    _position.clear();
    _size.clear();
    _id.clear();
    _shortName.clear();
    _errorLine = 0;
    _forced = forceDebugOn != 0;
    forceDebugOn = 0;
    if (nextLeakId > kLeakTableSize - 2) {
        nextLeakId = 999;
    }
    _objectNumber = nextLeakId++;
    if (finishedInit) {
        state.leak[_objectNumber] = name.empty() ? "noname" : name;
    }
    _id = std::to_string(_objectNumber);
    _logLevel = 0;
    _debugFlag = true;
    for (int bank = 0; bank < 2; ++bank) {
        for (int slot = 0; slot < kProfileSlots; ++slot) {
            _profileMarks[bank][slot] = 0;
            _profileCounts[bank][slot] = 0;
            _profileTotals[bank][slot] = 0;
        }
    }
}

void Debug::SetName(const std::string& name) {
    _name = name;
    std::lock_guard<std::mutex> lock(logMutex);
    if (finishedInit && _leakTracked) {
        State().leak[_objectNumber] = name.empty() ? "noname" : name;
    }
}

void Debug::ExcludeFromLeakReport() {
    std::lock_guard<std::mutex> lock(logMutex);
    _leakTracked = false;
    ForgetLeakEntry(_objectNumber);
}

std::string Debug::GetFullName() const {
    if (!_shortName.empty()) {
        return "(" + _shortName + ")";
    }
    return "(" + _name + ":" + _position + ":" + _size + ":" + _id + ")";
}

void Debug::SetLogLevel(int level) {
    std::lock_guard<std::mutex> lock(logMutex);
    _logLevel = level;
}

int Debug::GetLogLevel() {
    std::lock_guard<std::mutex> lock(logMutex);
    return _logLevel;
}

void Debug::SetDebugFlag(bool on) {
    std::lock_guard<std::mutex> lock(logMutex);
    _debugFlag = on;
}

bool Debug::GetDebugFlag() {
    std::lock_guard<std::mutex> lock(logMutex);
    return _debugFlag;
}

void Debug::DebugOn(bool global) {
    SetDebugFlag(true);
    if (global) {
        std::lock_guard<std::mutex> lock(logMutex);
        debugActive = 1;
    }
}

void Debug::DebugOff(bool global) {
    SetDebugFlag(false);
    if (global) {
        std::lock_guard<std::mutex> lock(logMutex);
        debugActive = 0;
    }
}

bool Debug::OkToLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    return debugActive && _debugFlag && logFile;
}

void Debug::DebugVar(int level, const char* format, ...) {
    if (!_forced) {
        if (level > 0 && level >= GetLogLevel()) {
            return;
        }
        if (!OkToLog()) {
            return;
        }
    }
    std::lock_guard<std::mutex> lock(logMutex);
    if (!logFile) {
        return;
    }
    int used = 0;
    if (level < 0 && _errorLine != 0) {
        used = std::snprintf(debugBuf, sizeof debugBuf,
                             "\n\n----> Code: %d   File: %s   Line: %d\n\n***Error***      ", level,
                             _errorFile.c_str(), _errorLine);
        used = std::min(used, kDebugBufferSize - 1);
        _errorLine = 0;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(debugBuf + used, sizeof debugBuf - used, format, arguments);
    va_end(arguments);

    const std::string line = GetFullName() + ": " + debugBuf;
    if (level < 0) {
        if (showFastFailure) {
            WriteFastFailure();
            showFastFailure = 0;
        }
        logFile->ErrLine(level, line);
    } else {
        logFile->OutLine(line);
    }
}

void Debug::DebugRect(int level, const char* label, const Rectangle& rect) {
    DebugVar(level, "%s - %d, %d, %d, %d", label ? label : "", rect.x, rect.y, rect.w, rect.h);
}

void Debug::LogLineLocked(const std::string& text) {
    if (debugActive && _debugFlag && logFile) {
        logFile->OutLine(GetFullName() + ": " + text);
    }
}

void Debug::LogNow(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    LogLineLocked(text);
}

void Debug::DebugOut(const std::string& text) {
    LogNow(text);
}

void Debug::DebugOut(const std::string& text, int number) {
    LogNow(text + " " + std::to_string(number));
}

void Debug::DebugOut(const std::string& text, const std::string& more) {
    LogNow(text + " " + more);
}

void Debug::DebugRaw(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) {
        logFile->Write(text.c_str(), 0);
        logFile->Write("\n", 0);
    }
}

void Debug::DebugSet(const char* file, int line) {
    _errorFile = file ? file : "";
    _errorLine = line;
}

void Debug::DebugInit() {
    DebugRaw(std::string(50, '-'));
    DebugRaw(GetCopyright());
    DebugRaw("Framework version: " + GetFrameworkVersion());
    DebugRaw(GetProductName() + " Version: " + GetProductVersion() + " (" +
             GetProductDistributor() + ")");
    DebugRaw(std::string(49, '-'));
}

void Debug::DebugFlush() {
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) {
        logFile->Flush();
    }
}

void Debug::MarkNow(int slot) {
    if (nowIdx != 0 && slot >= 0 && slot < kProfileSlots) {
        _profileMarks[nowIdx - 1][slot] = static_cast<int>(Ticks::Now());
    }
}

void Debug::DoneNow(int slot) {
    if (nowIdx == 0 || slot < 0 || slot >= kProfileSlots) {
        return;
    }
    const int bank = nowIdx - 1;
    if (_profileMarks[bank][slot] != 0) {
        _profileCounts[bank][slot] += 1;
        _profileTotals[bank][slot] += static_cast<int>(Ticks::Now()) - _profileMarks[bank][slot];
    }
}

void Debug::DumpProfile() {
    for (int bank = 0; bank < 2; ++bank) {
        for (int slot = 0; slot < kProfileSlots; ++slot) {
            const int count = _profileCounts[bank][slot];
            if (count != 0) {
                const int total = _profileTotals[bank][slot];
                DebugVar(0, "Quick Profile = %d, %d,  %d, %d", slot + bank * kProfileSlots, total,
                         count, static_cast<int>(total * 1000LL / count));
            }
        }
    }
}

const Uint16* Debug::C2U(const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), kConversionBufferUnits - 1);
    for (size_t i = 0; i < length; ++i) {
        // Bytes above 0x7F extend their sign, giving the units FF80 to FFFF.
        unicodeBuffer[i] = static_cast<Uint16>(static_cast<signed char>(text[i]));
    }
    unicodeBuffer[length] = 0;
    return unicodeBuffer;
}

const char* Debug::U2C(const Uint16* units) {
    _conversionText.clear();
    for (const Uint16* unit = units; unit && *unit; ++unit) {
        _conversionText += static_cast<char>(*unit & 0xFF);
    }
    return _conversionText.c_str();
}

void Debug::SetProductName(const std::string& name) {
    State().productName = name;
}
void Debug::SetProductNameShort(const std::string& name) {
    State().productNameShort = name;
}
void Debug::SetProductVersion(const std::string& version) {
    State().productVersion = version;
}
void Debug::SetProductDistributor(const std::string& distributor) {
    State().productDistributor = distributor;
}
std::string Debug::GetProductName() {
    return State().productName;
}
std::string Debug::GetProductNameShort() {
    return State().productNameShort;
}
std::string Debug::GetProductVersion() {
    return State().productVersion;
}
std::string Debug::GetProductDistributor() {
    return State().productDistributor;
}
std::string Debug::GetFrameworkVersion() {
    return kFrameworkVersion;
}

void Debug::DebugCatch(const std::string& text) {
    Debug reporter("DebugCatch");
    reporter.DebugVar(-2, "%s", text.c_str());
}

void Debug::SetNowIdx(int bank) {
    loadTimeObjects.jt.DebugVar(0, "Called Set Now Idx = %d", bank);
    nowIdx = (bank == 1 || bank == 2) ? bank : 0;
}

int Debug::GetNowIdx() {
    return nowIdx;
}

int Debug::ShowFastFailure(int on) {
    std::lock_guard<std::mutex> lock(logMutex);
    const int previous = showFastFailure;
    showFastFailure = on;
    return previous;
}

void Debug::ForceDebugOn() {
    std::lock_guard<std::mutex> lock(logMutex);
    forceDebugOn = 1;
}

void Debug::CloseDebugFile() {
    loadTimeObjects.jt.DumpProfile();
    {
        Debug reporter("LeakCheck");
        int lastNumber;
        {
            std::lock_guard<std::mutex> lock(logMutex);
            lastNumber = nextLeakId - 2;
        }
        int leaks = 0;
        for (int number = 0; number <= lastNumber; ++number) {
            std::string name;
            {
                std::lock_guard<std::mutex> lock(logMutex);
                name = State().leak[number];
            }
            if (!name.empty()) {
                reporter.DebugVar(0, "Object Not Cleaned UP: %d-%s, ", number, name.c_str());
                ++leaks;
            }
        }
        const int used = lastNumber - 1;
        if (leaks > 0) {
            reporter.DebugVar(0, "You Left %d objects not cleaned up - out of %d objects used",
                              leaks, used);
        } else {
            reporter.DebugVar(0, "Total objects used - %d", used);
        }
    }
    {
        std::lock_guard<std::mutex> lock(logMutex);
        delete logFile;
        logFile = nullptr;
        logClosed = true;
    }
    if (!secondCopy) {
        File::Delete(SupportPath("crash.txt"));
    }
}

// Runs under the log mutex from the first construction, before the log is created, so that a
// log left by a run that never closed it is kept under another name before it is emptied.
void Debug::CheckAndSaveDebugFileIfPriorCrash() {
    if (doneCrashCheck) {
        return;
    }
    doneCrashCheck = true;
    secondCopy = AnotherCopyIsRunning();
    if (secondCopy) {
        return;
    }
    for (const char* name : {"crash.txt", "debug.txt", "YesSaveCrash.txt"}) {
        ReplaceIfNotRegular(name);
    }
    if (FileExists(SupportPath("crash.txt"))) {
        std::string target = "LastCrash.txt";
        if (FileExists(SupportPath("YesSaveCrash.txt"))) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            char dated[64];
            std::snprintf(dated, sizeof dated, "crash_%02d_%02d_%02d_%02d%02d.txt",
                          local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour,
                          local.tm_min);
            target = dated;
        }
        std::rename(SupportPath("debug.txt").c_str(), SupportPath(target).c_str());
    }
    WriteSemaphoreFile("crash.txt");
}

void Debug::SaveCrashCheck(bool keep) {
    const std::string marker = "YesSaveCrash.txt";
    const bool exists = FileExists(SupportPath(marker));
    if (keep && !exists) {
        WriteSemaphoreFile(marker);
    } else if (!keep && exists) {
        File::Delete(SupportPath(marker));
    }
}

void Debug::WriteSemaphoreFile(const std::string& name) {
    File marker(SupportPath(name));
    if (marker.OpenW()) {
        marker.Write("1", 0);
        marker.Close();
    }
}

bool Debug::FileExists(const std::string& name) {
    File file(name);
    return file.OpenR();
}
