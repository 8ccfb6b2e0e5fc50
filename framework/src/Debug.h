#pragma once

#include <SDL.h>

#include <string>

class LogFile;
class Rectangle;

// Diagnostics base of almost every class: a name and running object number, timestamped lines
// in the shared log, an entry in the live-object table and a cheap two-bank section profiler.
class Debug {
public:
    static constexpr int kLeakTableSize = 100000;
    static constexpr int kDebugBufferSize = 4000;
    static constexpr int kConversionBufferUnits = 2000;
    static constexpr int kProfileSlots = 10;

    Debug();
    explicit Debug(const std::string& name);
    Debug(const Debug& other);
    Debug& operator=(const Debug& other);
    virtual ~Debug();
    virtual std::string GetCopyright();

    void Init(const std::string& name);

    // Name parts; the full name prefixes every log line of the object.
    void SetName(const std::string& name);
    const std::string& GetName() const { return _name; }
    void SetShortName(const std::string& shortName) { _shortName = shortName; }
    void SetPos(const std::string& position) { _position = position; }
    void SetSize(const std::string& size) { _size = size; }
    void SetId(const std::string& id) { _id = id; }
    std::string GetFullName() const;
    int GetObjectNumber() const { return _objectNumber; }

    // Per-object switches, guarded by the log mutex.
    void SetLogLevel(int level);
    int GetLogLevel();
    void SetDebugFlag(bool on);
    bool GetDebugFlag();
    void DebugOn(bool global = false);
    void DebugOff(bool global = false);
    bool OkToLog();

    // Level 0: an ordinary line; 1 to 3: traces written only while the log level is above the
    // level; -1: an error block; -2: a caught-exception block.
    void DebugVar(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // DebugVar of "label - x, y, w, h".
    void DebugRect(int level, const char* label, const Rectangle& rect);
    void LogNow(const std::string& text);
    void DebugOut(const std::string& text);
    void DebugOut(const std::string& text, int number);
    void DebugOut(const std::string& text, const std::string& more);
    void DebugRaw(const std::string& text);
    // Records the source location reported with this object's next error message.
    void DebugSet(const char* file, int line);
    void DebugInit();
    void DebugFlush();

    // Profiler: MarkNow/DoneNow pairs accumulate per slot in the active bank.
    void MarkNow(int slot);
    void DoneNow(int slot);
    void DumpProfile();

    // Text conversions. All text is 8-bit; the 16-bit form is one unit per byte.
    static const char* C2W(const char* text) { return text; }
    static const std::string& C2W(const std::string& text) { return text; }
    static const char* W2C(const char* text) { return text; }
    static const std::string& W2C(const std::string& text) { return text; }
    // Into one shared buffer of 2,000 units, valid until the next call; longer text is cut.
    static const Uint16* C2U(const std::string& text);
    const char* U2C(const Uint16* units);
    static bool IsHeapValid() { return true; }

    // Product fields shown in the log banner.
    static void SetProductName(const std::string& name);
    static void SetProductNameShort(const std::string& name);
    static void SetProductVersion(const std::string& version);
    static void SetProductDistributor(const std::string& distributor);
    static std::string GetProductName();
    static std::string GetProductNameShort();
    static std::string GetProductVersion();
    static std::string GetProductDistributor();
    static std::string GetFrameworkVersion();

    static void DebugCatch(const std::string& text);
    static void SetNowIdx(int bank);
    static int GetNowIdx();
    // Sets the fast-failure switch and returns its previous value.
    static int ShowFastFailure(int on);
    static void ForceDebugOn();
    static void CloseDebugFile();
    static void CheckAndSaveDebugFileIfPriorCrash();
    static void SaveCrashCheck(bool keep);
    static void WriteSemaphoreFile(const std::string& name);
    static bool FileExists(const std::string& name);
    static std::string WS2S(const std::string& text) { return text; }
    static std::string S2WS(const std::string& text) { return text; }

protected:
    // For objects the library keeps for the whole run: they never appear in the leak report,
    // whatever order the library's static objects are built in.
    void ExcludeFromLeakReport();

private:
    void LogLineLocked(const std::string& text);

    std::string _conversionText;
    std::string _name;
    std::string _position;
    std::string _size;
    std::string _id;
    std::string _errorFile;
    std::string _shortName;
    int _errorLine = 0;
    int _objectNumber = 0;
    bool _debugFlag = true;
    int _profileMarks[2][kProfileSlots] = {};
    int _profileCounts[2][kProfileSlots] = {};
    int _profileTotals[2][kProfileSlots] = {};
    int _logLevel = 0;
    bool _forced = false;
    bool _leakTracked = true;
};
