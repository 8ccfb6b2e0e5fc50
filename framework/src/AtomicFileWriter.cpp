#include "AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::atomic<AtomicFileWriter::BeforeReplaceHook> beforeReplaceHook{nullptr};
std::atomic<unsigned> temporaryCounter{0};

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The failed step, the file and the system's reason, read from errno right after the failure.
std::string Describe(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int descriptor, const std::string& contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count =
            ::write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new contents
// are in place all the same, so a failure here is not reported.
void SyncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// The name holds the writer's process id, so a later writer can tell a file left by a crash
// from one that another running writer is still filling.
int CreateTemporary(const std::string& path, std::string& temporaryPath) {
    const std::string prefix =
        AtomicFileWriter::TemporaryPrefix(path) + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = prefix + std::to_string(temporaryCounter++);
        const int descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// The process id in a temporary file name after the prefix, or 0 when there is none.
pid_t WriterOf(const std::string& name, size_t prefixLength) {
    pid_t writer = 0;
    size_t position = prefixLength;
    for (; position < name.size() && name[position] >= '0' && name[position] <= '9'; ++position) {
        if (writer > 99999999) {
            return 0;
        }
        writer = writer * 10 + (name[position] - '0');
    }
    return position < name.size() && name[position] == '.' ? writer : 0;
}

bool IsRunning(pid_t process) {
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string AtomicFileWriter::TemporaryPrefix(const std::string& path) {
    return path + ".tmp.";
}

void AtomicFileWriter::SetBeforeReplaceHook(BeforeReplaceHook hook) {
    beforeReplaceHook = hook;
}

void AtomicFileWriter::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = BaseNameOf(TemporaryPrefix(path));
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const pid_t writer = WriterOf(name, prefix.size());
        if (writer > 0 && writer != ::getpid() && !IsRunning(writer)) {
            stale.push_back(folder + "/" + name);
        }
    }
    ::closedir(directory);
    for (const std::string& file : stale) {
        ::unlink(file.c_str());
    }
}

bool AtomicFileWriter::Write(const std::string& path, const std::string& contents,
                             std::string& error) {
    RemoveStaleTemporaries(path);
    std::string temporaryPath;
    const int descriptor = CreateTemporary(path, temporaryPath);
    if (descriptor < 0) {
        error = Describe("cannot create a temporary file beside", path);
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat target;
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        ::fchmod(descriptor, target.st_mode & 07777);
    }
    bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
    if (!written) {
        error = Describe("cannot write", temporaryPath);
    }
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = Describe("cannot close", temporaryPath);
    }
    if (!written) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    if (const BeforeReplaceHook hook = beforeReplaceHook) {
        hook(temporaryPath);
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path);
        ::unlink(temporaryPath.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}
