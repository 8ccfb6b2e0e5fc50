#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// A thin file wrapper over SDL's read/write streams.
class File {
public:
    enum State { kNeverOpened = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

    // What a file read by the library holds; each kind has its own size limit.
    enum Kind { kConfigFile, kImageFile, kFontFile, kSoundFile, kMusicFile };
    static constexpr std::int64_t kMiB = 1024 * 1024;
    // Configuration files are read whole into memory, as are images (and their scrambled twins)
    // and sounds; fonts are mapped by FreeType; music is streamed while it plays.
    static constexpr std::int64_t kMaxConfigBytes = 16 * kMiB;
    static constexpr std::int64_t kMaxImageBytes = 64 * kMiB;
    static constexpr std::int64_t kMaxFontBytes = 64 * kMiB;
    static constexpr std::int64_t kMaxSoundBytes = 64 * kMiB;
    static constexpr std::int64_t kMaxMusicBytes = 512 * kMiB;
    static std::int64_t MaxBytes(Kind kind);

    // True (with a log line) when the file exists but must not be read: it is not a regular file
    // (a folder, a device such as /dev/zero, a FIFO that would block) or it is larger than its
    // kind's limit. A missing file is not refused: opening it fails and the caller reports that.
    // Every reader of library files asks this before opening.
    static bool RefusedForReading(const std::string& name, Kind kind);
    // Whether something other than a regular file or a folder stands under the name: a FIFO,
    // a socket, a device or a link leading nowhere. The library's own files in the support
    // folder are replaced when they are found as one.
    static bool IsForeignEntry(const std::string& name);

    explicit File(const std::string& name);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File();

    virtual bool Open(const char* mode);
    virtual bool OpenR();
    virtual bool OpenW();
    virtual bool OpenA();
    virtual bool OpenRW();
    virtual bool OpenWA();
    // Reads one block of count bytes: 1 when the whole block was read, else 0.
    virtual int Read(void* buffer, int count);
    // Writes the first count characters, or the whole text when count < 1 or beyond its length.
    virtual int Write(const char* text, int count);
    virtual int Seek(int offset, int whence);
    virtual int Tell();
    virtual void Close();
    // Close and reopen for appending, so the data reaches the disk.
    virtual void Flush();

    static int Delete(const std::string& name);
    static std::string W2CString(const std::string& name) { return name; }
    static const char* W2C(const char* name) { return name; }
    const char* MyW2C(const std::string& name);

    const std::string& GetName() const { return _name; }
    const char* GetExtension() const { return _extension; }
    State GetState() const { return _state; }

private:
    std::string _name;
    std::string _convertedName;
    const char* _extension = nullptr;
    SDL_RWops* _stream = nullptr;
    State _state = kNeverOpened;
};
