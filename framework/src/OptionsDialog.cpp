/*
 * Builds the options dialog from its config sections and reacts to its items. Slider moves set the
 * framework and game-file volumes at once. The check boxes record their state before the first
 * toggle so Escape can restore it. OK flushes the game file and applies full screen through the
 * script. Holding a slider starts a music or sound preview, which ends when the slider is released
 * or any button is clicked. The tell-a-friend and more-info buttons open child dialogs with this
 * object as their listener, and a sent message leads through DoState to a confirmation dialog that
 * this object deletes.
 */
#include "OptionsDialog.h"

#include "AppScript.h"
#include "Cast.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "ConfigFileHighDetailDialog.h"
#include "ConfigFileTellAFriendDialog.h"
#include "Debug.h"
#include "DialogItem.h"
#include "Framework.h"
#include "HighDetailDialog.h"
#include "Music.h"
#include "Sound.h"
#include "StringUtils.h"
#include "TellAFriendDialog.h"
#include "WebUpdater.h"

namespace {

// Played on every button click in this dialog or its children, and on each full-screen toggle.
constexpr const char* kSelectSound = "AU_DIALOG_SELECT";
// Ids given to the child dialogs; because this object listens to them, their clicks arrive here
// tagged with these ids.
constexpr int kHighDetailDialogId = 6;
constexpr int kTellAFriendDialogId = 7;
constexpr int kConfirmationDialogId = 8;
// The confirmation waits until the tell-a-friend dialog has faded away.
constexpr int kConfirmationDelayMs = 800;
constexpr int kMusicFadeInMs = 500;
constexpr int kMusicFadeOutMs = 1000;
constexpr int kSoundFadeOutMs = 250;
// Loop count for the sound preview; the preview normally ends by fading out when the slider is
// released.
constexpr int kPreviewLoops = 99;
// Top of the mixer volume range that slider percentages scale to.
constexpr int kMaxVolume = 128;

// Loads a control from its section; false (and nothing added later) when the file lacks it.
bool LoadFrom(Control& control, ConfigFile* config, const char* section) {
    return config && control.Load(config, section);
}

// Reads the key as a number and truncates it, so a value of 2.7 gives 2; config is dereferenced,
// so it must not be null.
int ReadInt(ConfigFile* config, const char* section, const char* key, int defaultValue) {
    return static_cast<int>(
        static_cast<double>(config->Value(section, key, static_cast<double>(defaultValue))));
}

// Detaches the dialog from its cast before deleting it, through the cast's SafeDelete when it has
// a cast; null is ignored.
void DeleteDialog(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    Cast* cast = dialog->GetCast();
    if (cast && cast->IsDialogAttached(dialog)) {
        cast->DetachDialog(dialog);
    }
    if (cast) {
        cast->SafeDelete(dialog);
    } else {
        delete dialog;
    }
}

}  // namespace

OptionsDialog::OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* game,
                             ConfigFile* options, ConfigFileHighDetailDialog* highDetail,
                             ConfigFileTellAFriendDialog* tellAFriend, Cast* cast, int id,
                             DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(options, cast, id, attributes, listener),
      _optionsConfig(options),
      _game(game),
      _highDetailConfig(highDetail),
      _framework(framework),
      _script(script),
      _tellAFriendConfig(tellAFriend) {
    SetName("OptionsDialog");
    UseTransparentBackground();
    AddControls();
    _savedFullScreen = -1;
    _savedHighDetail = -1;
}

OptionsDialog::~OptionsDialog() {
    DeleteDialog(_confirmationDialog);
    _confirmationDialog = nullptr;
}

// Each control is loaded first and added only if its section loaded. The tell-a-friend and
// more-info controls also need their feature's use flag, and more-info also needs an image.
void OptionsDialog::AddControls() {
    ConfigFile* file = _optionsConfig;
    const bool hasFullScreen = LoadFrom(_fullScreenBox, file, "fullscreen");
    const bool hasOk = LoadFrom(_okButton, file, "okbutton");
    _useTellAFriend = file && ReadInt(file, "tellafriend", "use", 0) != 0;
    const bool hasTellAFriend =
        _useTellAFriend && LoadFrom(_tellAFriendButton, file, "tellafriendbutton");
    _useHighDetail = file && ReadInt(file, "highdetail", "use", 0) != 0;
    const bool hasHighDetail = _useHighDetail && LoadFrom(_highDetailBox, file, "highdetail");
    const bool hasMoreInfo = _useHighDetail && LoadFrom(_moreInfoButton, file, "moreinfo");

    if (hasOk) {
        _okButton.AddTo(this, kOkItem, 1);
    }
    // Game volumes are 0-128; the sliders show per cent, truncated.
    const int musicPercent = _game ? static_cast<int>(_game->_musicVol / 128.0 * 100.0) : 50;
    const int soundsPercent = _game ? static_cast<int>(_game->_soundsVol / 128.0 * 100.0) : 50;
    if (LoadFrom(_soundsSlider, file, "soundsslider")) {
        _soundsSlider.AddTo(this, kSoundsSlider, soundsPercent);
    }
    if (LoadFrom(_musicSlider, file, "musicslider")) {
        _musicSlider.AddTo(this, kMusicSlider, musicPercent);
    }
    for (auto [label, section] :
         {std::pair{&_optionsLabel, "optionslabel"}, std::pair{&_musicLabel, "musiclabel"},
          std::pair{&_soundsLabel, "soundslabel"}}) {
        if (LoadFrom(*label, file, section)) {
            label->AddTo(this);
        }
    }
    if (hasHighDetail) {
        _highDetailBox.AddTo(this, kHighDetailBox, _game && _game->_highDetail, true);
    }
    if (hasMoreInfo && _moreInfoButton.GetImage()) {
        _moreInfoButton.AddTo(this, kMoreInfoButton, 0);
    }
    if (hasTellAFriend) {
        _tellAFriendButton.AddTo(this, kTellAFriendButton, 0);
    }
    if (hasFullScreen) {
        // Immediate action is on unless the file sets immediateaction to something other than 1.
        const bool immediate = ReadInt(file, "fullscreen", "immediateaction", 1) == 1;
        _fullScreenBox.AddTo(this, kFullScreenBox, _game && _game->_fullScreen, immediate);
    }
}

void OptionsDialog::Init(ConfigFile* config, const std::string& section) {
    CastMemberDialogResizable::Init(config, section);
    if (DialogItem* version = GetItemByID(kVersionItem)) {
        version->SetText("ver " + Debug::GetProductVersion());
    }
}

// Integer scaling rounds down: 78 per cent gives 78 * 128 / 100 = 99, so a volume of 100 read back
// through the slider becomes 99.
int OptionsDialog::Volume(int percent) {
    return percent * kMaxVolume / 100;
}

void OptionsDialog::DialogItemSet(int dialogId, int itemId, int value, bool state) {
    CastMemberDialogResizable::DialogItemSet(dialogId, itemId, value, state);
    // Items report their first values while the dialog is built; those change nothing.
    if (dialogId != GetID() || SettingUp()) {
        return;
    }
    switch (itemId) {
        case kSoundsSlider:
            if (_framework) {
                _framework->SetVolumeSounds(Volume(value));
            }
            if (_game) {
                _game->SetSoundsVolume(Volume(value), false);
            }
            _changed = true;
            break;
        case kMusicSlider:
            if (_framework) {
                _framework->SetVolumeMusic(Volume(value));
            }
            if (_game) {
                _game->SetMusicVolume(Volume(value), false);
            }
            _changed = true;
            break;
        case kHighDetailBox:
            // Only the first toggle since the last OK or Escape is recorded. It is stored as the
            // opposite of the new state, which is the value before the toggle, so checking the box
            // stores 0.
            if (_savedHighDetail == -1) {
                _savedHighDetail = state ? 0 : 1;
            }
            if (_framework) {
                _framework->SetHighDetail(state);
            }
            if (_game) {
                _game->SetHighDetail(state, false);
            }
            _changed = true;
            break;
        case kFullScreenBox:
            // The same record as for high detail, kept for Escape to restore.
            if (_savedFullScreen == -1) {
                _savedFullScreen = state ? 0 : 1;
            }
            Sound::Play(kSelectSound, nullptr);
            // The screen mode itself changes on OK.
            if (_game) {
                _game->SetFullScreen(state, false);
            }
            _changed = true;
            break;
        default:
            break;
    }
}

void OptionsDialog::DialogButtonClicked(int dialogId, int itemId, int button) {
    CastMemberDialogResizable::DialogButtonClicked(dialogId, itemId, button);
    Sound::Play(kSelectSound, nullptr);
    StopPreviews();
    // The tell-a-friend child's OK arrives with that child's id; it sends the message and goes no
    // further.
    if (dialogId == kTellAFriendDialogId && itemId == kOkItem) {
        SendTellAFriendMessage();
        return;
    }
    if (dialogId != GetID()) {
        return;
    }
    switch (itemId) {
        case kOkItem:
            // Without a change OK does nothing here. With one, the saved states are dropped so a
            // later Escape no longer reverts them, and the game file is flushed before the script
            // applies full screen.
            if (_changed) {
                _changed = false;
                _savedFullScreen = -1;
                _savedHighDetail = -1;
                if (_game) {
                    _game->Flush();
                    if (_script) {
                        _script->SetFullScreen(_game->_fullScreen);
                    }
                }
            }
            break;
        case kMoreInfoButton: {
            if (!_highDetailConfig || !_script) {
                break;
            }
            // A new child is made on each press and handed to the script to replace the one it
            // holds. It is then laid out from the "dialog" section and shown at this dialog's
            // position.
            auto* dialog = new HighDetailDialog(_highDetailConfig, GetCast(), kHighDetailDialogId,
                                                nullptr, this);
            _script->ReplaceHighDetailDialog(dialog);
            dialog->Init(_highDetailConfig, "dialog");
            ShowOverThis(dialog);
            break;
        }
        case kTellAFriendButton: {
            if (!_tellAFriendConfig || !_script) {
                break;
            }
            // Same pattern as more-info, using the tell-a-friend config.
            auto* dialog =
                new TellAFriendDialog(_tellAFriendConfig, GetCast(), kTellAFriendDialogId, this);
            _script->ReplaceTellAFriendDialog(dialog);
            dialog->Init(_tellAFriendConfig, "dialog");
            ShowOverThis(dialog);
            break;
        }
        default:
            break;
    }
}

// The friend's address is checked once more (the dialog may have been confirmed in code), then
// both addresses go to a new web-updater worker, URL-encoded, and the confirmation follows.
void OptionsDialog::SendTellAFriendMessage() {
    auto* dialog =
        _script ? dynamic_cast<TellAFriendDialog*>(_script->GetTellAFriendDialog()) : nullptr;
    if (!dialog || !dialog->CheckEMail()) {
        return;
    }
    const std::string from = StringUtils::URLEncode(dialog->GetFrom());
    const std::string to = StringUtils::URLEncode(dialog->GetTo());
    if (_framework) {
        // A worker that is still running is only logged; a new one is created for this message
        // either way.
        WebUpdater* previous = _framework->GetWebUpdater();
        if (previous && previous->IsRunning()) {
            DebugVar(0, "Send E-Mail Failed! %s %s", from.c_str(), to.c_str());
        }
        _framework->CreateNewWebUpdater(WebUpdater::kTellAFriend, from, to);
    }
    // The child is detached only while its cast still holds it.
    if (dialog->GetCast() && dialog->GetCast()->IsDialogAttached(dialog)) {
        dialog->DetachDialog();
    }
    // Asks for the confirmation state after the delay; DoState shows the confirmation when it
    // arrives.
    ChangeState(kStateMessageSent, kConfirmationDelayMs);
}

void OptionsDialog::ShowOverThis(CastMemberDialogResizable* dialog) {
    Control* background = GetBackgroundControl();
    // Children open at the background control's position, or at this dialog's own position when it
    // has none.
    const FrPoint at = background ? background->GetPos() : FrPoint(GetX(), GetY());
    dialog->Show(0, 0, at.x, at.y, true, 200);
}

// Restores recorded states only for the boxes toggled since the last OK. It then clears the
// records and the change flag and ends any previews before the base Escape runs.
bool OptionsDialog::EscKeyPressed() {
    _changed = false;
    if (_savedFullScreen != -1 && _game) {
        _game->SetFullScreen(_savedFullScreen != 0, false);
    }
    if (_savedHighDetail != -1) {
        if (_framework) {
            _framework->SetHighDetail(_savedHighDetail != 0);
        }
        if (_game) {
            _game->SetHighDetail(_savedHighDetail != 0, false);
        }
    }
    _savedFullScreen = -1;
    _savedHighDetail = -1;
    StopPreviews();
    return CastMemberDialogResizable::EscKeyPressed();
}

// False when no item is pressed.
bool OptionsDialog::PressedItemIs(int id) {
    DialogItem* item = GetPressedItem();
    return item && item->GetID() == id;
}

void OptionsDialog::SliderStart() {
    CastMemberDialogResizable::SliderStart();
    if (PressedItemIs(kMusicSlider)) {
        _slidingItem = kMusicSlider;
        Music* music = _script ? _script->GetMenuMusic() : nullptr;
        // The preview starts only when no music is playing and loops for ever from the start.
        // Whether it started decides whether SliderStop fades it out.
        if (music && !Music::IsPlaying()) {
            _musicPreviewStarted = Music::FadeIn(music, kMusicFadeInMs, -1, 0);
        }
    } else if (PressedItemIs(kSoundsSlider)) {
        _slidingItem = kSoundsSlider;
        Sound* sound = _script ? _script->GetMenuSound() : nullptr;
        Channel* channel = Channel::GetChannel(-1);
        // The channel is remembered only when it started playing, so SliderStop fades out only a
        // preview this dialog began.
        if (sound && channel &&
            channel->Play(sound, kPreviewLoops, -1, nullptr, sound->GetFileName(), -1, 1)) {
            _previewChannel = channel;
        }
    }
}

void OptionsDialog::SliderStop() {
    CastMemberDialogResizable::SliderStop();
    if (_slidingItem == kMusicSlider && _musicPreviewStarted) {
        Music::FadeOut(kMusicFadeOutMs);
        _musicPreviewStarted = false;
    } else if (_slidingItem == kSoundsSlider && _previewChannel) {
        _previewChannel->FadeOut(kSoundFadeOutMs);
        _previewChannel = nullptr;
    }
    _slidingItem = 0;
}

// Ends both previews, whichever slider started them.
void OptionsDialog::StopPreviews() {
    // Setting the item first lets each pass take its own branch of SliderStop. The base SliderStop
    // also runs on both passes, and the item ends at 0.
    for (int slider : {kMusicSlider, kSoundsSlider}) {
        _slidingItem = slider;
        SliderStop();
    }
}

void OptionsDialog::DoState(int state) {
    if (state != kStateMessageSent) {
        CastMemberDialogResizable::DoState(state);
        return;
    }
    // Any earlier confirmation is removed first, so at most one exists; without a tell-a-friend
    // config none is shown.
    DeleteDialog(_confirmationDialog);
    _confirmationDialog = nullptr;
    if (!_tellAFriendConfig) {
        return;
    }
    _confirmationDialog = new CastMemberDialogResizable(_tellAFriendConfig, GetCast(),
                                                        kConfirmationDialogId, nullptr, this);
    _confirmationDialog->Init(_tellAFriendConfig, "confirmation");
    ShowOverThis(_confirmationDialog);
}
