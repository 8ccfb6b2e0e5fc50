// Builds controls and a whole dialog from arbitrary bytes read as a dialog's configuration file:
// every section becomes a control of the kind its "type" names and is loaded on its own, then
// section "dialog" builds a resizable dialog that is shown in the stage's cast, clicked, typed
// into and run for a few frames before it is deleted through its cast.
//
// The whole input is the file, so that any dialog file dropped into the corpus is a seed. Its
// last byte, exclusive-or a line feed, chooses where one click lands (bits 0-3 across, 4-7
// down); another lands in the middle of the screen.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "AnimationManager.h"
#include "Cast.h"
#include "CastMemberDialogResizable.h"
#include "ConfigFile.h"
#include "Control.h"
#include "DialogListener.h"
#include "FuzzSupport.h"

using FuzzSupport::Require;

namespace {

AnimationManager* stage = nullptr;
constexpr int kMostControls = 32;

class IgnoringListener : public DialogListener {};

void LoadEveryControl(ConfigFile& config) {
    int loaded = 0;
    std::string previous;
    for (const auto& [combinedKey, entry] : config.GetEntries()) {
        if (entry.section == previous) {
            continue;
        }
        previous = entry.section;
        if (++loaded > kMostControls) {
            break;
        }
        std::unique_ptr<Control> control(Control::CreateControlFromConfig(&config, entry.section));
        if (control) {
            control->Load(&config, entry.section);
            control->GetW();
            control->GetH();
        }
    }
}

void Press(SDLKey key, Uint16 unicode) {
    stage->KeyDown(key, KMOD_NONE, unicode);
    stage->KeyUp(key, KMOD_NONE, unicode);
}

void UseDialog(int clickX, int clickY) {
    for (const auto& [x, y] : {std::pair{clickX, clickY}, std::pair{160, 120}}) {
        stage->MouseDown(x, y, 1);
        stage->MouseMove(x + 3, y + 3);
        stage->MouseUp(x, y, 1);
        FuzzSupport::Frame(20);
    }
    Press(SDLK_a, 'a');
    Press(SDLK_BACKSPACE, 8);
    Press(SDLK_TAB, 9);
    FuzzSupport::Frame(20);
    Press(SDLK_RETURN, 13);
    FuzzSupport::Frame(20);
    Press(SDLK_ESCAPE, 27);
    FuzzSupport::Frame(500);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("dialog");
    stage = FuzzSupport::StartStage();
    ConfigFile::TurnEncryption(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int setting = data[size - 1] ^ '\n';
    const int clickX = (setting & 15) * 20;
    const int clickY = (setting >> 4) * 15;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Require(FuzzSupport::WriteText("cfg/dialog.cfg", bytes), "cannot write the input");

    ConfigFile config("cfg/dialog.cfg");
    LoadEveryControl(config);

    Cast* cast = stage->GetCast();
    IgnoringListener listener;
    auto* dialog = new CastMemberDialogResizable(&config, cast, 3, nullptr, &listener);
    dialog->Init(&config, "dialog");
    if (dialog->Show(0, 0, -1, -1, false, 200)) {
        FuzzSupport::Frame(20);
        UseDialog(clickX, clickY);
    }
    // Deleted at the end of the next frame, while the listener still lives.
    cast->SafeDelete(dialog);
    FuzzSupport::Frame(20);
    return 0;
}
