/*
 * Plays a keyframed show, such as the splash, described by a sprite-runner config file.
 * BeginAnimation reads the file's keyframe changes into per-frame lists and loads one image sheet
 * per animation entry. SetupSprites then pairs each sheet with its entry as a cast sprite and sets
 * the config's background, so it must run after BeginAnimation. DoState drives the show from state
 * 2 through state 3, which re-enters itself once per frame time and applies that frame's commands
 * through ProcessSpriteCommand, to state 4, which hands over to the splash fade-out.
 * CleanUpAnimation tears it all down, fading the audio first when asked.
 */
#include "AnimatedAppScript.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "Cast.h"
#include "CastMemberImage.h"
#include "CastMemberText.h"
#include "Channel.h"
#include "ConfigFileSplash.h"
#include "Image.h"
#include "ImageResource.h"
#include "Music.h"
#include "Sound.h"
#include "StringUtils.h"

namespace {

constexpr int kNoAnimationDelayMs = 50;
constexpr int kEndDelayMs = 500;
constexpr int kSkipDelayMs = 10;
constexpr int kThrottleMs = 5;
constexpr int kSoundFadeMs = 500;
constexpr int kMusicFadeMs = 1000;
constexpr int kSpriteIdBase = 100;
// State 2 follows the splash fade-in (see CreateSplashObjects); 3 repeats while the show plays, 4
// ends it and 5 is the short step a skip key takes on the way to 4.
constexpr int kStateShow = 3;
constexpr int kStateEnd = 4;
constexpr int kStateSkipped = 5;

bool IsSkipKey(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// Parts past the end give the caller's default: with parts {"10", "20"}, index 2 and missing 0
// give 0.
int NumberAt(const std::vector<std::string>& parts, size_t index, int missing) {
    return index < parts.size() ? _wtoi(parts[index].c_str()) : missing;
}

}  // namespace

// Shared by every instance: set when the splash starts and cleared in state 4, so only the
// splash's end leads on to the splash fade-out.
bool AnimatedAppScript::_playingSplash = false;

AnimatedAppScript::AnimatedAppScript(Framework* framework, GameTime* gameTime)
    : AppScript(framework, gameTime) {
    SetName("AnimatedAppScript");
    DebugVar(1, "AnimatedAppScript Constructor called");
}

AnimatedAppScript::~AnimatedAppScript() {
    CleanUpAnimation(1);
}

// ---- The shell's hooks ----

void AnimatedAppScript::CreateSplashObjects() {
    _playingSplash = true;
    BeginAnimation(SpriteRunnerConfigFile::kFileName, false);
    SetupSprites();
    // State 2 comes once the splash fade time has passed, and it starts the show.
    ChangeState(2, static_cast<int>(SplashFadeTime()));
}

void AnimatedAppScript::DeleteSplashObjects() {
    CleanUpAnimation(1);
    _music.reset();
}

bool AnimatedAppScript::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    AppScript::KeyDown(key, mod, unicode, alphaNumeric);
    // The key is passed on to the shell but never reported as consumed here.
    return false;
}

// The skip keys are consumed in every state; they end the show only while it plays.
bool AnimatedAppScript::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    AppScript::KeyUp(key, mod, unicode, alphaNumeric);
    if (!IsSkipKey(key)) {
        return false;
    }
    if (GetState() == kStateShow) {
        ChangeState(kStateSkipped, kSkipDelayMs);
    }
    return true;
}

void AnimatedAppScript::DoState(int state) {
    AppScript::DoState(state);
    switch (state) {
        case 2:
            if (_hasAnimation) {
                ChangeState(kStateShow);
            } else {
                // With nothing to play, the show ends after 50 ms.
                ChangeState(kStateEnd, kNoAnimationDelayMs);
            }
            break;
        case kStateShow:
            PlayFrame();
            break;
        case kStateEnd:
            if (_playingSplash) {
                _playingSplash = false;
                ChangeState(kStateSplashFadeOut);
            }
            break;
        case kStateSkipped:
            ChangeState(kStateEnd);
            break;
        default:
            break;
    }
}

// One tick of the show: frames 1 to total - 1 are shown, one every frame time.
void AnimatedAppScript::PlayFrame() {
    const int total = _spriteConfig ? _spriteConfig->TotalFrames() : 0;
    // The counter is raised before showing, so the first frame PlayFrame shows is 1. With 4 frames
    // in total, frames 1, 2 and 3 are shown; at 4 the counter stays at 4 and state 4 follows after
    // 500 ms.
    ++_currentFrame;
    if (_currentFrame < total) {
        ShowStuffAtFrame();
        ChangeState(kStateShow, _spriteConfig->_frameMillis);
    } else {
        _currentFrame = total;
        ChangeState(kStateEnd, kEndDelayMs);
    }
}

// ---- Loading and tearing down ----

void AnimatedAppScript::BeginAnimation(const std::string& file, bool throttle) {
    _currentFrame = 0;
    // Replaces any earlier config; the keyframe lists and images are only added to, so
    // CleanUpAnimation is what empties them.
    _spriteConfig = std::make_unique<SpriteRunnerConfigFile>(file);
    _hasAnimation = _spriteConfig->HasAnimation();
    if (!_hasAnimation) {
        return;
    }
    for (const SpriteRunnerConfigFile::KeyframeChange& change :
         _spriteConfig->ReadKeyframeChanges()) {
        AddKeyframeChange(change.frame, change.command, change.argument, change.sprite);
        // With throttle, the loop sleeps 5 ms after each change and each sheet.
        if (throttle) {
            SDL_Delay(kThrottleMs);
        }
    }
    for (const AnimData& entry : _spriteConfig->_animations) {
        // Transparency 2 loads the sheet with a per-pixel format; any other value passes null.
        SDL_PixelFormat* format = entry._transparency == 2 ? PER_PIXEL_FORMAT : nullptr;
        // An entry with 0 frames is still cut as a single-frame sheet.
        auto* sheet = new ImageResource(_filePrefix + entry._img, std::max(entry._frames, 1), 1,
                                        format, true);
        sheet->AllowImageDelete(true);
        // Index i here matches entry i of _animations, which SetupSprites relies on when pairing
        // them.
        _spriteImages.push_back(std::make_unique<Image>(sheet, 0, 0, true));
        if (throttle) {
            SDL_Delay(kThrottleMs);
        }
    }
}

// Keeps one change per frame, sprite and command: a later key replaces an earlier one, whose
// entry goes from the file.
void AnimatedAppScript::AddKeyframeChange(int frame, int command, const std::string& argument,
                                          int sprite) {
    // operator[] creates the frame's list on first use. Only the first change with the same sprite
    // and command is looked at: the same argument again adds nothing; a different one removes the
    // old entry from the list and from the file, and the new one is appended.
    std::vector<KeyframeChange>& changes = _keyframes[frame];
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it->sprite != sprite || it->command != command) {
            continue;
        }
        if (it->argument == argument) {
            return;
        }
        DebugVar(1, "DELETING DUPLICATE FRAME!! %d", command);
        if (_spriteConfig) {
            _spriteConfig->DeleteKeyframeChange(frame, sprite, it->argument);
        }
        changes.erase(it);
        break;
    }
    changes.push_back({sprite, command, argument});
}

void AnimatedAppScript::DeleteKeyFrame(int frame) {
    _keyframes.erase(frame);
}

void AnimatedAppScript::CleanUpAnimation(int fadeAudio) {
    if (fadeAudio != 0) {
        // The sounds and the music fade out before they are deleted; the wait is spent only
        // when something is still playing.
        Channel::FadeAll(kSoundFadeMs);
        const bool musicPlaying = Music::IsPlaying();
        if (musicPlaying) {
            Music::FadeOut(kMusicFadeMs);
            SDL_Delay(kSoundFadeMs);
        }
        if (musicPlaying || !Channel::AllStopped()) {
            SDL_Delay(kSoundFadeMs);
        }
    }
    if (_spriteConfig) {
        // The sprites were set to be deleted when removed from their cast (SetupSprites), and
        // _sprites holds only raw pointers, so they are taken out of the cast before the list is
        // cleared.
        for (CastMemberImage* sprite : _sprites) {
            sprite->SetCast(nullptr);
        }
    }
    _sprites.clear();
    _sounds.clear();
    // The sheets go only after the sprites that showed them have left the cast.
    _spriteImages.clear();
    _keyframes.clear();
    _spriteConfig.reset();
    _music.reset();
    if (_subtitle) {
        _subtitle->Hide();
        // Deleted by the cast that holds it, which need not be the current one any more.
        if (Cast* cast = _subtitle->GetCast()) {
            cast->SafeDelete(_subtitle);
        } else {
            delete _subtitle;
        }
        _subtitle = nullptr;
    }
    ReleaseBackground();
}

// The cast does not own the background: it must not keep showing a deleted picture.
void AnimatedAppScript::ReleaseBackground() {
    if (!_background) {
        return;
    }
    Cast* cast = GetCast();
    // The cast is cleared only while it still shows this picture; a background set by someone else
    // stays.
    if (cast && cast->GetBackground() == _background.get()) {
        cast->SetBackground(static_cast<Image*>(nullptr));
    }
    _background.reset();
}

// ---- Sprites ----

void AnimatedAppScript::SetupSprites() {
    Cast* cast = GetCast();
    if (_spriteConfig && cast) {
        // The smaller count keeps i inside both the image list and the entry list.
        const size_t count = std::min(_spriteImages.size(), _spriteConfig->_animations.size());
        for (size_t i = 0; i < count; ++i) {
            AnimData& entry = _spriteConfig->_animations[i];
            auto* sprite = new CastMemberImage(cast, _spriteImages[i].get(), entry._pos.x,
                                               entry._pos.y, entry._pri, false);
            GetDefaultStuff(static_cast<int>(i), sprite, &entry);
            sprite->DeleteOnRemovedFromCast(true);
            // Splash sprites take no input, drags or clicks.
            sprite->AllowInput(false);
            sprite->AllowDragging(false);
            sprite->AllowClicks(false);
            sprite->SetName("Splash sprite " + std::to_string(i));
            _sprites.push_back(sprite);
        }
    }
    // Runs even without a config: zoom is reset, music and every channel stopped and the subtitle
    // emptied.
    ResetGlobalAnimationDefaults();
}

void AnimatedAppScript::GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* entry) {
    // Sprite ids start at 100, so entry 0 has id 100.
    sprite->SetID(index + kSpriteIdBase);
    sprite->SetName(entry->_img);
    // An entry whose image name is "0" gets only its id and name.
    if (entry->_img == "0") {
        return;
    }
    sprite->Move(entry->_pos.x, entry->_pos.y, true);
    sprite->SetAlpha(entry->_alpha);
    if (entry->_transparency == 1) {
        sprite->UseTransparency(true);
    }
    // Loops 0 stops looping; a positive count is passed on and a negative one becomes -1.
    if (entry->_loops == 0) {
        sprite->StopLooping();
    } else {
        sprite->Loop(entry->_speed, entry->_loops > 0 ? entry->_loops : -1, entry->_beginDelay,
                     entry->_loopDelay);
    }
    if (entry->_visible) {
        sprite->Show();
    } else {
        sprite->Hide();
    }
    sprite->UseSmoothing(entry->_smooth);
    if (entry->_rotMillis > 0) {
        sprite->Rotate(entry->_rotation, entry->_rotMillis);
    } else if (entry->_rotation != 0 || sprite->GetRotation() != 0) {
        sprite->RotateTo(entry->_rotation, 0, nullptr);
    }
    if (entry->_scale != 1 || sprite->GetScaleX() != 1 || sprite->GetScaleY() != 1) {
        sprite->ScaleTo(entry->_scale, 0, nullptr, 0.0f);
    }
    if (entry->_mirror == "h") {
        sprite->MirrorHorizontal(true);
    } else if (entry->_mirror == "v") {
        sprite->MirrorVertical(true);
    } else {
        sprite->MirrorVertical(false);
        sprite->MirrorHorizontal(false);
    }
    if (!entry->_sequence.empty()) {
        // A sequence in the entry is applied as a frames command, with the same rules as a
        // keyframe.
        ProcessSpriteCommand(sprite, kFrames, entry->_sequence);
    }
}

void AnimatedAppScript::ResetGlobalAnimationDefaults() {
    Cast* cast = GetCast();
    if (cast) {
        cast->ZoomBackground(1, 0, 0);
    }
    if (Music::IsPlaying()) {
        Music::Stop();
    }
    Channel::StopAll();
    if (_subtitle) {
        _subtitle->SetText("");
    }
    // A background is set only when the config has an animation.
    if (!_spriteConfig || !_hasAnimation) {
        return;
    }
    ReleaseBackground();
    _background = std::make_unique<Image>(_filePrefix + _spriteConfig->_background);
    if (cast) {
        cast->SetBackgroundOffset(_spriteConfig->_bgOffset, _spriteConfig->_bgColor);
        cast->SetBackground(_background.get());
    }
}

// ---- Playing ----

void AnimatedAppScript::ShowStuffAtFrame() {
    auto frame = _keyframes.find(_currentFrame);
    if (frame == _keyframes.end()) {
        return;
    }
    for (const KeyframeChange& change : frame->second) {
        // A change naming a sprite outside the list is logged and skipped, and the rest of the
        // frame still runs.
        if (change.sprite < 0 || change.sprite >= static_cast<int>(_sprites.size())) {
            DebugVar(1, "Keyframe %d names sprite %d, which does not exist", _currentFrame,
                     change.sprite);
            continue;
        }
        ProcessSpriteCommand(_sprites[change.sprite], change.command, change.argument);
    }
}

bool AnimatedAppScript::HasParts(const std::vector<std::string>& parts, size_t needed, int command,
                                 const std::string& argument) {
    if (parts.size() >= needed) {
        return true;
    }
    DebugVar(0, "Keyframe command %d needs %d parts: \"%s\"", command, static_cast<int>(needed),
             argument.c_str());
    return false;
}

void AnimatedAppScript::ProcessSpriteCommand(CastMemberImage* sprite, int command,
                                             const std::string& argument) {
    std::vector<std::string> parts;
    StringUtils::SplitString(argument, ",", parts);
    // Commands numbered up to kSmoothing act on a sprite and are dropped when there is none.
    if (command <= kSmoothing && !sprite) {
        return;
    }
    switch (command) {
        case kShowHide:
            ShowOrFade(sprite, parts, argument);
            break;
        case kAlpha:
            sprite->SetAlpha(_wtoi(argument.c_str()));
            break;
        case kPriority:
            sprite->SetPriority(_wtoi(argument.c_str()), false);
            break;
        case kMoveTo:
            if (HasParts(parts, 3, command, argument)) {
                // "100,50,400" moves to (100, 50), passing 400 as the third value; a negative
                // third number is floored at 0.
                sprite->MoveTo(NumberAt(parts, 0, 0), NumberAt(parts, 1, 0),
                               static_cast<unsigned>(std::max(NumberAt(parts, 2, 0), 0)), false,
                               1.0f);
            }
            break;
        case kScaleTo:
            if (HasParts(parts, 2, command, argument)) {
                sprite->ScaleTo(static_cast<float>(std::atof(parts[0].c_str())),
                                NumberAt(parts, 1, 0), nullptr, 0.0f);
            }
            break;
        case kRotate:
            if (HasParts(parts, 2, command, argument)) {
                const int angle = NumberAt(parts, 0, 0);
                const int ms = NumberAt(parts, 1, 0);
                // "0,0" stops the rotation; anything else starts one at that angle and time.
                if (angle == 0 && ms == 0) {
                    sprite->StopRotating(false);
                } else {
                    sprite->Rotate(static_cast<float>(angle), ms);
                }
            }
            break;
        case kRotateTo:
            if (HasParts(parts, 2, command, argument)) {
                sprite->RotateTo(static_cast<float>(NumberAt(parts, 0, 0)), NumberAt(parts, 1, 0),
                                 nullptr);
            }
            break;
        case kLoop:
            if (HasParts(parts, 2, command, argument)) {
                sprite->Loop(NumberAt(parts, 0, 0), NumberAt(parts, 1, 0), 0, 0);
            }
            break;
        case kFrames:
            SetFrames(sprite, parts);
            break;
        case kMirror:
            if (argument == "h") {
                sprite->MirrorHorizontal(true);
            } else if (argument == "v") {
                sprite->MirrorVertical(true);
            } else if (argument == "off") {
                sprite->MirrorHorizontal(false);
                sprite->MirrorVertical(false);
            }
            break;
        case kSmoothing:
            sprite->UseSmoothing(argument != "off");
            break;
        case kMusic:
            PlayMusic(parts, argument);
            break;
        case kBackground:
            ChangeBackground(argument);
            break;
        case kSubtitle:
            ShowSubtitle(argument);
            break;
        case kZoom:
            if (HasParts(parts, 3, command, argument)) {
                if (Cast* cast = GetCast()) {
                    cast->ZoomBackground(static_cast<float>(std::atof(parts[0].c_str())),
                                         NumberAt(parts, 1, 0), NumberAt(parts, 2, 0));
                }
            }
            break;
        case kSound:
            PlaySound(parts, argument);
            break;
        default:
            DebugVar(1, "Unknown keyframe command %d", command);
            break;
    }
}

void AnimatedAppScript::ShowOrFade(CastMemberImage* sprite, const std::vector<std::string>& parts,
                                   const std::string& argument) {
    // With a single part the whole argument is the word and the time is 1000 ms. "fadein,800,128"
    // fades to alpha 128 over 800 ms from where the sprite is; "fadein,800" first sets alpha 0 and
    // shows the sprite, then fades to 255. A third part, whatever its value, leaves the current
    // alpha and visibility as they are.
    const std::string word = parts.size() > 1 ? parts[0] : argument;
    const unsigned ms = static_cast<unsigned>(std::max(NumberAt(parts, 1, 1000), 0));
    const bool hasAlpha = parts.size() > 2;
    if (word == "show") {
        sprite->Show();
    } else if (word == "hide") {
        sprite->Hide();
    } else if (word == "fadein") {
        int alpha = NumberAt(parts, 2, 255);
        if (!hasAlpha) {
            sprite->SetAlpha(0);
            sprite->Show();
        }
        sprite->FadeIn(alpha, ms, nullptr);
    } else if (word == "fadeout") {
        if (!hasAlpha) {
            sprite->SetAlpha(255);
            sprite->Show();
        }
        sprite->FadeOut(0, ms, nullptr);
    }
}

// A list plays as a looping sequence; a single number stops on that frame (-1 clears the
// sequence). Frame numbers outside the sheet are kept inside it.
void AnimatedAppScript::SetFrames(CastMemberImage* sprite, const std::vector<std::string>& parts) {
    if (parts.size() >= 2) {
        // "2,5,9" on a 6-frame sheet plays {2, 5, 5}, looping at speed 100 unless the sprite
        // already loops.
        const int last = std::max(sprite->GetNumFrames() - 1, 0);
        std::vector<int> frames;
        frames.reserve(parts.size());
        for (const std::string& part : parts) {
            const int frame = _wtoi(part.c_str());
            if (frame < 0) {
                DebugVar(1, "Frame %d of a sequence read as 0", frame);
            }
            frames.push_back(std::clamp(frame, 0, last));
        }
        if (!sprite->GetLooping()) {
            sprite->Loop(100, -1, 0, 0);
        }
        sprite->NewFrameSequence(frames.data(), static_cast<int>(frames.size()), true);
        return;
    }
    const int frame = NumberAt(parts, 0, 0);
    // "-1" empties the sequence; any other single number stops the loop on that frame.
    if (frame == -1) {
        sprite->NewFrameSequence(nullptr, 0, true);
    } else {
        sprite->StopLooping();
        sprite->SetFrame(frame, 0);
    }
}

void AnimatedAppScript::PlayMusic(const std::vector<std::string>& parts,
                                  const std::string& argument) {
    const std::string name = parts.empty() ? argument : parts[0];
    const int ms = NumberAt(parts, 1, 0);
    // "fadeout,2000" fades the current music out over 2000 ms and loads nothing.
    if (name == "fadeout") {
        Music::FadeOut(ms);
        return;
    }
    // Parts are name, fade-in ms, loops (default -1) and start position; a fade time of 0 plays at
    // once.
    const int loops = NumberAt(parts, 2, -1);
    const double position = parts.size() > 3 ? std::atof(parts[3].c_str()) : 0.0;
    // The old music goes before the new one is made.
    _music.reset();
    _music = std::make_unique<Music>((_filePrefix + name).c_str());
    if (ms > 0) {
        Music::FadeIn(_music.get(), ms, loops, position);
    } else {
        Music::Play(_music.get(), loops);
    }
}

void AnimatedAppScript::ChangeBackground(const std::string& file) {
    if (!_spriteConfig) {
        return;
    }
    ReleaseBackground();
    // An empty argument goes back to the config's own background.
    _background =
        std::make_unique<Image>(_filePrefix + (file.empty() ? _spriteConfig->_background : file));
    if (Cast* cast = GetCast()) {
        cast->SetBackground(_background.get());
    }
}

void AnimatedAppScript::ShowSubtitle(const std::string& text) {
    // Once made, the subtitle is reused and only its text changes; it is made only when the config
    // has a font and a cast is current.
    if (_subtitle) {
        _subtitle->SetText(text);
        return;
    }
    Font* font = _spriteConfig ? _spriteConfig->GetSubtitleFont() : nullptr;
    Cast* cast = GetCast();
    if (!font || !cast) {
        return;
    }
    const SpriteRunnerConfigFile& file = *_spriteConfig;
    _subtitle = new CastMemberText(cast, text, font, file._subtitleCol, file._subtitleCol,
                                   file._subtitleShadowCol, file._subtitleWidth,
                                   file._subtitlePos.x, file._subtitlePos.y, 0);
    _subtitle->DeleteOnRemovedFromCast(true);
    _subtitle->SetDropShadow(file._subtitleShadow.x, file._subtitleShadow.y,
                             file._subtitleShadowCol, 64);
    _subtitle->Justify(file._subtitleJustify);
    _subtitle->SetName("Subtitle");
    _subtitle->Show();
}

void AnimatedAppScript::PlaySound(const std::vector<std::string>& parts,
                                  const std::string& argument) {
    const std::string name = parts.empty() ? argument : parts[0];
    // Loops default to 0 when the argument gives only a name.
    const int loops = NumberAt(parts, 1, 0);
    // Sounds are kept by name and loaded on first use; a load that fails leaves the entry empty,
    // so the next call tries again.
    std::unique_ptr<Sound>& sound = _sounds[name];
    if (!sound) {
        sound.reset(Sound::LoadSound(_filePrefix + name, false));
    }
    if (sound) {
        sound->Play(loops, nullptr);
    }
}
