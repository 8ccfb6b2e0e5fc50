#pragma once

#include <string>

#include "CastMemberDialogResizable.h"
#include "ControlButton.h"
#include "ControlCheckBox.h"
#include "ControlLabel.h"
#include "ControlSlider.h"

class AppScript;
class Cast;
class Channel;
class ConfigFile;
class ConfigFileGame;
class ConfigFileHighDetailDialog;
class ConfigFileTellAFriendDialog;
class DialogAttributes;
class DialogListener;
class Framework;

// The options dialog of the menu ("cfg/doptions.cfg"): sounds and music volumes, applied at once
// while the sliders move and previewed by ear, full screen, high detail with a button that
// explains it, and a button for telling a friend. The settings reach the game file on OK; Escape
// takes back full screen and high detail, the volumes stay as set.
class OptionsDialog : public CastMemberDialogResizable {
public:
    static constexpr int kOkItem = 1;
    static constexpr int kVersionItem = 20;
    static constexpr int kSoundsSlider = 50;
    static constexpr int kMusicSlider = 51;
    static constexpr int kHighDetailBox = 52;
    static constexpr int kFullScreenBox = 53;
    static constexpr int kMoreInfoButton = 54;
    static constexpr int kTellAFriendButton = 55;
    // The state a sent tell-a-friend message asks for: the confirmation is shown.
    static constexpr int kStateMessageSent = 100;

    OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* game,
                  ConfigFile* options, ConfigFileHighDetailDialog* highDetail,
                  ConfigFileTellAFriendDialog* tellAFriend, Cast* cast, int id,
                  DialogAttributes* attributes, DialogListener* listener);
    ~OptionsDialog() override;

    // The resizable layout, then "ver " and the product version in item 20 when the file has it.
    void Init(ConfigFile* config, const std::string& section) override;
    bool EscKeyPressed() override;
    void DialogButtonClicked(int dialogId, int itemId, int button) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool state) override;
    void SliderStart() override;
    void SliderStop() override;
    void DoState(int state) override;

    bool Changed() const { return _changed; }
    // The note that a tell-a-friend message went off, while it exists.
    CastMemberDialogResizable* GetConfirmationDialog() { return _confirmationDialog; }

private:
    void AddControls();
    void StopPreviews();
    void SendTellAFriendMessage();
    void ShowOverThis(CastMemberDialogResizable* dialog);
    bool PressedItemIs(int id);
    // Slider percent to mixer volume, 0-128.
    static int Volume(int percent);

    ConfigFile* _optionsConfig;
    ConfigFileGame* _game;
    ConfigFileHighDetailDialog* _highDetailConfig;
    Framework* _framework;
    ControlCheckBox _fullScreenBox;
    bool _useHighDetail = false;
    ControlCheckBox _highDetailBox;
    ControlButton _moreInfoButton;
    ControlLabel _musicLabel;
    ControlSlider _musicSlider;
    ControlButton _okButton;
    ControlLabel _optionsLabel;
    AppScript* _script;
    bool _changed = false;
    ControlLabel _soundsLabel;
    ControlSlider _soundsSlider;
    Channel* _previewChannel = nullptr;
    ControlButton _tellAFriendButton;
    ConfigFileTellAFriendDialog* _tellAFriendConfig;
    bool _useTellAFriend = false;
    int _savedFullScreen = -1;
    int _savedHighDetail = -1;
    CastMemberDialogResizable* _confirmationDialog = nullptr;
    bool _musicPreviewStarted = false;
    // The slider held down, for the matching SliderStop.
    int _slidingItem = 0;
};
