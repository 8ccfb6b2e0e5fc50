/*
 * Opens, reads and writes files through SDL_RWops, and guards the library's reads against entries
 * that are not plain files or are too big. Open builds a stream in three layers: an open(2)
 * descriptor checked to be a regular file, a line-buffered C stream on it, and an SDL stream that
 * owns the C stream. Close releases the SDL stream and records the state. The static checks
 * RefusedForReading and IsForeignEntry use stat alone and open nothing.
 */
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Debug.h"

namespace {

const char* KindName(File::Kind kind) {
    switch (kind) {
        case File::kConfigFile:
            return "configuration";
        case File::kImageFile:
            return "image";
        case File::kFontFile:
            return "font";
        case File::kSoundFile:
            return "sound";
        case File::kMusicFile:
            return "music";
    }
    return "data";
}

// Logs through a temporary Debug object, tagged with this file and the caller's line.
void ReportRefusal(const std::string& name, File::Kind kind, int line, const std::string& why) {
    Debug log("File");
    log.DebugSet("framework/src/File", line);
    log.DebugVar(-1, "Refusing to read %s file %s: %s", KindName(kind), name.c_str(), why.c_str());
}

// The open(2) flags of an fopen mode, without truncation: a file is emptied only once it is
// known to be a regular file.
int OpenFlags(const char* mode) {
    // A '+' upgrades the mode to read-write. "w+" gives O_RDWR | O_CREAT, "a" gives O_WRONLY |
    // O_CREAT | O_APPEND, and a mode that starts with neither w nor a is read-only unless it has
    // '+'.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'w':
            return (update ? O_RDWR : O_WRONLY) | O_CREAT;
        case 'a':
            return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default:
            return update ? O_RDWR : O_RDONLY;
    }
}

// A C stream on the named regular file, or null. Opening never waits: a FIFO would block until
// another process opened its other end, so it, a device or a folder is refused.
FILE* OpenRegularFile(const char* name, const char* mode) {
    // O_NONBLOCK lets the open return at once on a FIFO. O_CLOEXEC keeps the descriptor out of
    // child processes. The 0644 permissions apply only when the file is created.
    const int fd = ::open(name, OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    // Each step runs only if the one before it succeeded. The entry must be regular; blocking mode
    // is then restored for normal reads and writes; only then is a "w" file truncated, so a
    // refused entry is never emptied.
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
                        (mode[0] != 'w' || ::ftruncate(fd, 0) == 0);
    FILE* file = usable ? ::fdopen(fd, mode) : nullptr;
    // On any failure the descriptor is closed here; on success the FILE owns it.
    if (!file) {
        ::close(fd);
    }
    return file;
}

}  // namespace

File::File(const std::string& name) : _name(name) {}

File::~File() {
    Close();
}

bool File::Open(const char* mode) {
    // Opening again first closes any current stream.
    Close();
    const std::string::size_type dot = _name.rfind('.');
    // _extension points into _name's buffer just after the last dot. "save.cfg" gives "cfg"; a
    // name without a dot gives null.
    _extension = dot == std::string::npos ? nullptr : _name.c_str() + dot + 1;
    // The stream wraps a C stream of our own so it can be line-buffered: each complete line of
    // the log is on disk even when the process dies without closing it.
    FILE* file = OpenRegularFile(MyW2C(_name), mode);
    if (file) {
        std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
        // The second argument makes SDL close the FILE along with the stream. If the wrap fails,
        // the FILE is closed here instead.
        _stream = SDL_RWFromFP(file, 1);
        if (!_stream) {
            std::fclose(file);
        }
    }
    _state = _stream ? kOpen : kOpenFailed;
    return _stream != nullptr;
}

bool File::OpenR() {
    return Open("r");
}
bool File::OpenW() {
    return Open("w");
}
bool File::OpenA() {
    return Open("a");
}
bool File::OpenRW() {
    return Open("rw");
}
bool File::OpenWA() {
    return Open("wa");
}

int File::Read(void* buffer, int count) {
    if (!_stream || !buffer || count <= 0) {
        return 0;
    }
    // Asks SDL for one object of count bytes, so a short read gives 0, not a partial count.
    return SDL_RWread(_stream, buffer, count, 1) == 1 ? 1 : 0;
}

int File::Write(const char* text, int count) {
    if (!_stream || !text || !*text) {
        return 0;
    }
    const int length = static_cast<int>(std::strlen(text));
    // Text "abc" with count 2 writes "ab"; count 0 or 5 writes all three bytes. An empty or null
    // text writes nothing and returns 0.
    if (count < 1 || count >= length) {
        count = length;
    }
    return SDL_RWwrite(_stream, text, count, 1) == 1 ? 1 : 0;
}

int File::Seek(int offset, int whence) {
    if (!_stream) {
        return -1;
    }
    // Returns -1 with no stream and -2 when the stream's position cannot be read; otherwise it
    // returns SDL_RWseek's result.
    if (SDL_RWtell(_stream) < 0) {
        return -2;
    }
    return SDL_RWseek(_stream, offset, whence);
}

int File::Tell() {
    return _stream ? SDL_RWtell(_stream) : -1;
}

void File::Close() {
    if (_stream) {
        SDL_RWclose(_stream);
        _stream = nullptr;
    }
    _state = kClosed;
}

void File::Flush() {
    // Closing flushes the buffered data, and reopening in append mode keeps later writes after it.
    Close();
    OpenA();
}

std::int64_t File::MaxBytes(Kind kind) {
    switch (kind) {
        case kConfigFile:
            return kMaxConfigBytes;
        case kImageFile:
            return kMaxImageBytes;
        case kFontFile:
            return kMaxFontBytes;
        case kSoundFile:
            return kMaxSoundBytes;
        case kMusicFile:
            return kMaxMusicBytes;
    }
    // A value outside the enum falls back to the configuration limit.
    return kMaxConfigBytes;
}

bool File::IsForeignEntry(const std::string& name) {
    struct stat link;
    // lstat does not follow links, so its failure means nothing stands under the name.
    if (::lstat(name.c_str(), &link) != 0) {
        return false;
    }
    struct stat target;
    // stat follows links, so if it fails after lstat succeeded, the name is a link leading
    // nowhere.
    if (::stat(name.c_str(), &target) != 0) {
        return true;
    }
    return !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
}

bool File::RefusedForReading(const std::string& name, Kind kind) {
    struct stat info;
    // A name that cannot be stat'ed, such as a missing file, is not refused; the later open fails
    // instead.
    if (::stat(name.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        ReportRefusal(name, kind, __LINE__, "not a regular file");
        return true;
    }
    if (info.st_size > MaxBytes(kind)) {
        ReportRefusal(name, kind, __LINE__,
                      std::to_string(info.st_size) + " bytes is over the limit of " +
                          std::to_string(MaxBytes(kind)));
        return true;
    }
    return false;
}

int File::Delete(const std::string& name) {
    return std::remove(name.c_str());
}

const char* File::MyW2C(const std::string& name) {
    // Copies the name into a member and returns that member's buffer, which stays valid until the
    // next call or until the File is destroyed.
    _convertedName = name;
    return _convertedName.c_str();
}
