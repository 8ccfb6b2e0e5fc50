#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppScript.h"
#include "SpriteRunnerConfigFile.h"

class CastMemberImage;
class CastMemberText;
class Framework;
class GameTime;
class Image;
class Music;
class Sound;

// The shell with a keyframed splash show ("cfg/splashanim.cfg"): a background, numbered
// sprites, a subtitle line, music and sounds changed frame by frame in states 2 to 5. Return,
// Space or Escape skip the show; its end hands over to the shell's state 6.
class AnimatedAppScript : public AppScript {
public:
    // One change of one sprite at one frame.
    struct KeyframeChange {
        int sprite = 0;
        int command = 0;
        std::string argument;
    };

    // Command codes of the keyframe sections.
    enum Command {
        kShowHide = 0,
        kAlpha = 1,
        kPriority = 2,
        kMoveTo = 3,
        kScaleTo = 4,
        kRotate = 5,
        kRotateTo = 6,
        kLoop = 7,
        kFrames = 8,
        kMirror = 9,
        kSmoothing = 10,
        kMusic = 94,
        kBackground = 95,
        kSubtitle = 96,
        kZoom = 97,
        kSound = 98,
    };

    AnimatedAppScript(Framework* framework, GameTime* gameTime);
    ~AnimatedAppScript() override;

    void DoState(int state) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    // Starts the keyframed show of "cfg/splashanim.cfg" in state 1.
    void CreateSplashObjects() override;
    // Removes the show's sprites, pictures, sounds and music.
    void DeleteSplashObjects() override;

    // Reads a keyframe file: its changes per frame and a picture per sprite entry.
    virtual void BeginAnimation(const std::string& file, bool throttle);
    // Deletes the show; with fadeAudio the audio fades out first.
    virtual void CleanUpAnimation(int fadeAudio);
    // Applies one keyframe change (a command code and its argument) to a sprite.
    virtual void ProcessSpriteCommand(CastMemberImage* sprite, int command,
                                      const std::string& argument);
    // Forgets the changes of one frame.
    virtual void DeleteKeyFrame(int frame);
    // Adds a change to a frame; a second change of the same sprite and command replaces the first.
    virtual void AddKeyframeChange(int frame, int command, const std::string& argument, int sprite);
    // Applies the changes of the current frame.
    virtual void ShowStuffAtFrame();
    // Gives a sprite the starting state of its sprite entry.
    virtual void GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* entry);
    // Resets the background zoom, stops music and sounds and clears the subtitle.
    virtual void ResetGlobalAnimationDefaults();
    // Makes one image sprite per sprite entry in the script's cast.
    virtual void SetupSprites();

    int GetCurrentFrame() const { return _currentFrame; }
    bool HasAnimation() const { return _hasAnimation; }
    SpriteRunnerConfigFile* GetSpriteConfig() { return _spriteConfig.get(); }
    const std::vector<CastMemberImage*>& GetSprites() const { return _sprites; }
    CastMemberText* GetSubtitle() { return _subtitle; }
    const std::map<int, std::vector<KeyframeChange>>& GetKeyframes() const { return _keyframes; }
    static bool PlayingSplash() { return _playingSplash; }

protected:
    std::unique_ptr<Image> _background;
    std::unique_ptr<SpriteRunnerConfigFile> _spriteConfig;
    std::map<int, std::vector<KeyframeChange>> _keyframes;
    int _currentFrame = 0;
    std::vector<CastMemberImage*> _sprites;
    std::vector<std::unique_ptr<Image>> _spriteImages;
    std::map<std::string, std::unique_ptr<Sound>> _sounds;
    CastMemberText* _subtitle = nullptr;
    std::string _filePrefix;
    std::unique_ptr<Music> _music;
    bool _hasAnimation = false;

    static bool _playingSplash;

private:
    void PlayFrame();
    void ShowOrFade(CastMemberImage* sprite, const std::vector<std::string>& parts,
                    const std::string& argument);
    void SetFrames(CastMemberImage* sprite, const std::vector<std::string>& parts);
    void PlayMusic(const std::vector<std::string>& parts, const std::string& argument);
    void ChangeBackground(const std::string& file);
    void ShowSubtitle(const std::string& text);
    void PlaySound(const std::vector<std::string>& parts, const std::string& argument);
    void ReleaseBackground();
    // Parts the command reads that its argument lacks are logged; false then.
    bool HasParts(const std::vector<std::string>& parts, size_t needed, int command,
                  const std::string& argument);
};
