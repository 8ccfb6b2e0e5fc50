#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Color.h"
#include "ConfigFile.h"
#include "FrPoint.h"

class Font;

// One sprite of a keyframed show: its picture and its state before the first keyframe.
struct AnimData {
    std::string _img;
    int _frames = 1;
    FrPoint _pos;
    FrPoint _shadow;
    int _pri = 5;
    int _loops = 0;
    int _speed = 0;
    int _beginDelay = 0;
    int _loopDelay = 0;
    // 2 asks for per-pixel alpha, 1 for the colour key.
    int _transparency = 1;
    int _alpha = 255;
    bool _visible = true;
    bool _smooth = true;
    float _scale = 1;
    float _rotation = 0;
    int _rotMillis = 0;
    std::string _sequence;
    std::string _mirror;
};

// A keyframed show ("cfg/splashanim.cfg"): the fixed part (sections main, subtitle and
// animations) is read into members at construction; the keyframe sections, "frame%05d-%05d"
// (frame number, sprite index), each hold changes "argument=command code" for one sprite at
// one frame. The player reads them through ReadKeyframeChanges or the generic lookups.
class SpriteRunnerConfigFile : public ConfigFile {
public:
    static constexpr const char* kFileName = "cfg/splashanim.cfg";
    static constexpr const char* kKeyframePrefix = "frame";
    static constexpr int kDefaultFrameMillis = 500;
    // More sprites than any show has; a larger count is a typing error that would otherwise
    // make millions of entries.
    static constexpr int kMaxAnimations = 1000;

    // One change of a keyframe section.
    struct KeyframeChange {
        int frame = 0;
        int sprite = 0;
        int command = 0;
        std::string argument;
    };

    explicit SpriteRunnerConfigFile(const std::string& fileName = kFileName);
    ~SpriteRunnerConfigFile() override;

    // seconds x (1000 / framemillis), integer division: the frames of the show, 0 when a frame
    // is longer than a second. Never divides by zero.
    int TotalFrames() const;
    // Whether main/background names a picture; "0" means the show is not played.
    bool HasAnimation() const { return _background != "0"; }
    Font* GetSubtitleFont() { return _subtitleFont.get(); }

    // "frame%05d-%05d".
    static std::string KeyframeSectionName(int frame, int sprite);
    // Frame and sprite of a keyframe section name: "frame", the frame's digits, and "-" with
    // the sprite's digits, at any width; without "-" the sprite is 0. False for any other
    // name (a sign, a missing number, other characters), leaving frame and sprite unchanged.
    static bool ParseKeyframeSection(const std::string& name, int& frame, int& sprite);
    // Every change of every keyframe section once, in file order. Sections whose name is not a
    // keyframe name and changes whose code is not a number are logged and left out.
    std::vector<KeyframeChange> ReadKeyframeChanges();
    // Deletes the change whose key is argument from the keyframe section of that frame and
    // sprite, however its numbers are written; the file is written back when destroyed.
    // False (nothing changed) when no such change exists.
    bool DeleteKeyframeChange(int frame, int sprite, const std::string& argument);

    // main
    std::string _background;
    int _seconds = 60;
    // At least 1.
    int _frameMillis = kDefaultFrameMillis;
    int _bgOffset = 0;
    Color _bgColor;

    // subtitle; the other keys are read only when fontsize is not 0.
    int _subtitleFontSize = 0;
    FrPoint _subtitlePos;
    FrPoint _subtitleShadow;
    Color _subtitleCol;
    Color _subtitleShadowCol;
    int _subtitleJustify = 0;
    int _subtitleWidth = 0;
    std::string _subtitleFontFile;
    int _subtitleFontStyle = 0;

    // animations, in file order
    std::vector<AnimData> _animations;

private:
    void ReadMain();
    void ReadSubtitle();
    void ReadAnimations();
    void ReadAnimation(int index, const std::string& img);

    // The key's number truncated to int; "NoDefault" marks a required key. A value that is
    // not a number is logged and gives the default (0 for a required key).
    int ReadInt(const std::string& section, const std::string& key,
                const std::string& defaultValue);
    float ReadFloat(const std::string& section, const std::string& key, float defaultValue);
    // Logs a value outside its range and returns the replacement.
    int Replace(const std::string& section, const std::string& key, int value, int used,
                const char* problem);

    std::unique_ptr<Font> _subtitleFont;
};
