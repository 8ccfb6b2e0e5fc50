#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "CastMember.h"
#include "Color.h"
#include "CueListener.h"
#include "FrPoint.h"

class ButtonListener;
class Canvas;
class Cast;
class ConfigFile;
class Font;
class Image;
class ImageResource;
class RemoveListener;

// Frame-cycle directions: 1 forward, -1 backward; any other value leaves the frame alone.
enum CycleType { CycleBackward = -1, CycleForward = 1 };
// Where a cycle stops: the first frame, the last frame, or a given frame.
enum CycleStopType { CycleStopFirst = 1, CycleStopLast = 2, CycleStopFrame = 3 };

// The sprite that shows a picture: one frame of a frame sheet, with a frame loop, an optional
// frame sequence and timed cycles, mirroring, colour keys, a drop shadow made from the frame,
// per-pixel hit testing, scaled and rotated painting and click reporting. It listens to its own
// cues, which is how it runs animation scripts read from configuration files; it is the base of
// buttons, cursors and text images.
class CastMemberImage : public CastMember, public CueListener {
public:
    // Joins the current cast of the application's animation manager.
    CastMemberImage();
    // adopt: the sprite keeps the image itself instead of a private copy.
    CastMemberImage(Cast* cast, Image* image, int x, int y, int priority, bool adopt);
    CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* sheet, int column,
                    int row);
    // The cached sheet of that name.
    CastMemberImage(Cast* cast, const std::string& sheetName, int x, int y, int priority,
                    bool adopt);
    // The two trailing values are not used.
    CastMemberImage(Cast* cast, int x, int y, int priority, const std::string& sheetName, int, int);
    // An animated sprite: the script file of that name (opened and owned by the sprite), or
    // else the given one. The owner starts it with StartAnimation.
    CastMemberImage(const std::string& scriptName, ConfigFile* scriptFile,
                    CueListener* animationListener, RemoveListener* removeListener);
    ~CastMemberImage() override;

    using CastMember::Init;
    using CueListener::CuePoint;

    // ---- Overrides of CastMember ----
    int GetClassMemberType() override;
    // The cast member's handling, then the sprite is pushed back inside its cast's screen;
    // true only when no correction was needed.
    bool Dragged(Receiver* receiver) override;
    bool Clicked(Receiver* receiver, int button) override;
    // A release off the picture ends a tracked press without a click.
    bool MouseUp(int x, int y, int button) override;
    void Paint(Canvas* canvas, Rectangle* area) override;
    Rectangle* GetFromRect() override;
    void HandleCycle() override;
    void CancelAllCues() override;
    void Animate(unsigned time) override;
    // Runs one state of the animation script.
    void DoState(int state) override;
    void UseTransparentBackground() override;
    void SetAlpha(int alpha) override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    void Rotate(float increment, int ms) override;
    SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
    void RefactorDropShadow() override;
    void AdjustPauseTimes(unsigned ms) override;

    // ---- Added, in the order games override them ----
    virtual ConfigFile* AnimConfig();
    virtual void DeleteImage();
    virtual Image* GetImage();
    // A null image hides the sprite.
    virtual void SetImage(Image* image);
    virtual void SetImageResource(const std::string& name);
    virtual void SetImageResource(ImageResource* sheet, int column, int row);
    virtual int GetNumFrames();
    virtual int GetFrame();
    virtual int GetRow();
    virtual void SetNewFrameOnly(int column, int row);
    virtual void SetFrame(int column, int row);
    virtual void Loop();
    virtual void Loop(int speed);
    // times -1 loops for ever; the start delay is waited before the first change and the loop
    // delay after each completed pass.
    virtual void Loop(int speed, int times, int startDelay, int loopDelay);
    virtual void StopLooping();
    virtual void UseTransparency(bool transparent);
    virtual void UseTransparency(Color color);
    virtual bool GetLooping();
    virtual int GetLoopTimes();
    virtual int GetLoopSpeed();
    virtual void MirrorHorizontal(bool mirror);
    virtual void MirrorVertical(bool mirror);
    virtual void CheckDropShadow();
    virtual void SetButtonListener(ButtonListener* listener);
    virtual int* GetFrameSequence();
    // copy: the array is copied, else the sprite takes it (it must come from new[]).
    virtual void NewFrameSequence(int* frames, int count, bool copy);
    // "0,1,2-3,1": frame numbers, or count-frame for that many copies of the frame.
    virtual void NewFrameSequence(const std::string& text);
    virtual void NewFrameSequence(ConfigFile* file, const std::string& section,
                                  const std::string& key);
    virtual std::string GetFrameSequenceString();
    virtual void BlitInto(Image* image, int x, int y);
    virtual void ResetFrame();
    virtual void Cycle(int duration, int loops, CycleType type, CycleStopType stopType,
                       int stopFrame);
    // A hook on each cycling frame with the cycle's progress; returns it unchanged.
    virtual float OnCycle(float progress);
    virtual void CyclingEnded();
    virtual void SetCycleCue();
    // Cues of the sprite's own effects advance its script.
    void Cue(CastMember* member, int code, int value) override;
    // Code 11: a sound the sprite started has ended.
    void Cue(CastMember* member, int code, std::string text) override;
    // Reads the Init section (Init%d for n > 0, falling back to Init) and enters the first
    // state unless told to skip it.
    virtual void StartAnimation(int n, bool skipFirstState);
    virtual void StartNewAnimation(ConfigFile* scriptFile, CueListener* listener, int n);
    // Another script from state 0, keeping the sprite's current look.
    virtual void ContinueAnimation(ConfigFile* scriptFile, CueListener* listener);
    virtual void PreInitAnimation();
    virtual void InitAnimation(int n);
    // Horizontal offset of the painted picture (text images justify with it).
    virtual int JustifyOffset();
    virtual void SetCurrentStateStr(int state);

    // One step per key group of a state, in the order a state runs them.
    virtual void TryBreak();
    virtual void TryTrace();
    virtual void TryMusicStop();
    virtual void TryMusicFadeOut();
    virtual void TrySoundInit();
    virtual void TrySoundPlay();
    virtual void TrySoundPlayOneOf();
    virtual void TrySetImage();
    // The text keys belong to text images; nothing here.
    virtual void TrySetText();
    virtual void TrySetSpacing();
    virtual void TryMove();
    virtual void TryMoveRel();
    virtual void TryMoveTo();
    virtual void TryMoveToRel();
    virtual void TryCycle();
    virtual void TrySetAlpha();
    virtual void TryFadeTo();
    virtual void TrySetScale();
    virtual void TryScaleTo();
    virtual void TrySetRotation();
    virtual void TryRotate();
    virtual void TryRotateStop();
    virtual void TryRotateTo();
    virtual void TryBlink();
    virtual void TryBlinkStop();
    virtual void TryShow();
    virtual void TryHide();
    virtual void TrySetFrame();
    virtual void TrySetPriority();
    virtual void TryChangeNextState();
    virtual void TryChangeState();
    virtual void TryLoopState();
    virtual void TryCuePoint();
    virtual void TryDone();

    // Script values: the section, else the fallback section, else the default. -999 means
    // "not given" throughout the script language.
    virtual std::string ReadString(const std::string& section, const std::string& fallback,
                                   const std::string& key, const std::string& defaultValue);
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue);
    virtual int ReadInt(const std::string& section, const std::string& fallback,
                        const std::string& key, int defaultValue);
    virtual int ReadInt(const std::string& section, const std::string& key, int defaultValue);
    virtual double ReadDouble(const std::string& section, const std::string& fallback,
                              const std::string& key, double defaultValue);
    virtual double ReadDouble(const std::string& section, const std::string& key,
                              double defaultValue);
    virtual FrPoint ReadPoint(const std::string& section, const std::string& fallback,
                              const std::string& key, const FrPoint& defaultValue);
    virtual FrPoint ReadPoint(const std::string& section, const std::string& key,
                              const FrPoint& defaultValue);
    virtual Color ReadColor(const std::string& section, const std::string& fallback,
                            const std::string& key, const Color& defaultValue);
    virtual Color ReadColor(const std::string& section, const std::string& key,
                            const Color& defaultValue);

    // Tells the animation listener CuePoint (this, 13, value).
    virtual void CuePoint(int value);
    // For text images: the text, font, colour, width and spacing; nothing here.
    virtual void Init(const std::string& text, Font* font, Color color, int width, int spacing);
    virtual void Justify(int justification);

    // The class's own reset, run by every constructor.
    void Init();
    CueListener* GetAnimationListener() { return _animListener; }
    const std::string& GetAnimName() const { return _animName; }
    bool IsImageAnim() const { return _isImageAnim; }
    const std::string& GetAnimText() const { return _animText; }
    const std::string& GetStateSection() const { return _stateSection; }
    Cast* GetHomeCast() { return _homeCast; }

    // The value that means "not given" in scripts.
    static constexpr int kNotGiven = -999;
    // The state that ends a script.
    static constexpr int kEndState = 999;

protected:
    // Logs an error of this class with the source line.
    void ReportError(int line, const char* format, const char* detail);
    // Whether the key's text in the section is a number; a bad one is logged once per key.
    bool NumberOrReport(const std::string& section, const std::string& key, const std::string& text,
                        double& value);
    // The script file's own text of the key, or "DoesNotExist".
    std::string RawValue(const std::string& section, const std::string& key);
    // Which of section and fallback holds the key ("" when neither).
    std::string SectionHolding(const std::string& section, const std::string& fallback,
                               const std::string& key);
    void TraceValue(const std::string& section, const std::string& key, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Reports keys of a section that the script language does not know, once per section.
    void CheckKeys(const std::string& section, bool initSection);
    void PlayScriptSound(const std::string& name, bool oneOf);
    void ReadTextKeys(const std::string& section, const std::string& fallback);
    void AdvanceLoop();
    void Break(const char* where);
    bool HasScript() const { return _animConfig != nullptr; }

    // Picture and frames.
    Image* _image = nullptr;
    ButtonListener* _buttonListener = nullptr;
    bool _looping = false;
    int _loopTimes = -1;
    int _loopSpeed = 1;
    unsigned _lastFrameTime = 0;
    int _loopStartDelay = 0;
    int _loopDelay = 0;
    int _pendingDelay = 0;
    std::vector<int> _frameSequence;
    int _sequenceIndex = 0;
    int _sequenceCount = 0;
    bool _adoptImage = false;
    bool _cycleCue = false;
    bool _cycleEnded = false;
    unsigned _cycleStartTime = 0;
    unsigned _cycleDuration = 1;
    int _cycleStartFrame = 0;
    int _cycleStopFrame = 0;
    int _cycleSteps = 0;
    int _cycleLoops = 1;
    CycleType _cycleType = CycleForward;
    std::string _imageResourceName;

    // Animation script.
    std::string _animName = "None";
    bool _removeOnDone = false;
    bool _deleteOnDone = false;
    std::string _stateSection = "State0";
    int _loopCounter = 0;
    int _loopTime = 0;
    bool _isImageAnim = true;
    int _firstState = 0;
    bool _trace = false;
    bool _breakAllStates = false;
    std::string _animText;
    std::string _animImageName;
    Font* _registeredFont = nullptr;
    Font* _scriptFont = nullptr;
    Cast* _homeCast = nullptr;
    bool _ownsAnimConfig = false;
    ConfigFile* _animConfig = nullptr;
    CueListener* _animListener = nullptr;
    int _soundCueState = kNotGiven;
    // Sections already checked for unknown keys, and keys already reported as bad numbers.
    std::vector<std::string> _checkedSections;
    std::vector<std::string> _reportedValues;

private:
    bool UseBorrowedScript(ConfigFile* scriptFile, CueListener* listener);
    void ScriptedMoveTo(int x, int y);
    void SetNameFromImage();
    void RunStateKeys(int state);
    int ClampedStopFrame(int stopFrame);
};
