#pragma once

#include <SDL.h>

#include <string>

// A thin file wrapper over SDL's read/write streams.
class File {
public:
    enum State { kNeverOpened = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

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
