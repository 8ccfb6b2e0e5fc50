#pragma once

#include <string>

// Replaces a file's contents so that a crash or power loss leaves either the old or the new
// file, never a truncated one: the bytes go to a uniquely named temporary file in the target's
// own folder, which is synced to disk, renamed over the target, and the folder is synced.
class AtomicFileWriter {
public:
    // Called after the temporary file is written and synced, right before it replaces the
    // target. Tests install one to simulate a crash at that point.
    using BeforeReplaceHook = void (*)(const std::string& temporaryPath);

    // Writes contents to path. On failure the target is left as it was, no temporary file
    // remains, error describes the failure and the result is false. Temporary files that a
    // crashed writer left beside the target are removed first.
    static bool Write(const std::string& path, const std::string& contents, std::string& error);

    // Removes the temporary files of path whose writing process no longer runs.
    static void RemoveStaleTemporaries(const std::string& path);

    // The prefix of every temporary file name of path.
    static std::string TemporaryPrefix(const std::string& path);

    // Null removes the hook.
    static void SetBeforeReplaceHook(BeforeReplaceHook hook);
};
