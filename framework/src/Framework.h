#pragma once

#include <string>

// The per-user folder for the log, crash files, settings and players, ending in "/":
// $ARVO_SUPPORT_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) + "/Arvo/<process>/".
// Missing folders are created. Empty when no home folder can be found.
std::string GetApplicationSupportFolder();

// Hides the application: iconifies its window.
void HideApplication();
