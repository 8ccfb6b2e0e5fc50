#include "Framework.h"

#include <SDL.h>
#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) {
            home = entry->pw_dir ? entry->pw_dir : "";
        }
    }
    return home;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// Creates every missing folder along the path; errors are ignored, as the log has no other
// place to go and the callers cope with files that cannot be opened.
void CreateFolders(const std::string& path) {
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    mkdir(path.c_str(), 0755);
}

std::string ProcessName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? "Game" : name;
}

}  // namespace

std::string GetApplicationSupportFolder() {
    std::string folder = EnvironmentValue("ARVO_SUPPORT_DIR");
    if (folder.empty()) {
        std::string data = EnvironmentValue("XDG_DATA_HOME");
        if (data.empty()) {
            const std::string home = HomeFolder();
            if (home.empty()) {
                return "";
            }
            data = WithTrailingSlash(home) + ".local/share";
        }
        folder = WithTrailingSlash(data) + "Arvo/" + ProcessName();
    }
    folder = WithTrailingSlash(folder);
    CreateFolders(folder);
    return folder;
}

void HideApplication() {
    SDL_WM_IconifyWindow();
}
