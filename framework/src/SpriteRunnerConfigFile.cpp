/*
 * Loads a keyframed sprite show from a config file. The constructor reads the fixed sections main,
 * subtitle and animations, in that order, into public members. Each value outside its range goes
 * through Replace, which logs it under _label and returns the value used instead. Keyframe
 * sections are not copied into members: ReadKeyframeChanges walks all entries on each call and
 * turns those whose section parses through ParseKeyframeSection into changes. DeleteKeyframeChange
 * finds sections by the same parse before it calls DeleteKey.
 */
#include "SpriteRunnerConfigFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Font.h"

namespace {

// Passed to DebugSet with __LINE__ before every log of this file, so each message points back to
// the line that raised it.
const char* const kSourceFile = "framework/src/SpriteRunnerConfigFile";

// "anim%d" + name with the index, the form of every key of the animations section.
std::string AnimationKey(int index, const char* name) {
    // AnimationKey(3, "img") gives "anim3img"; the index is written without padding.
    return "anim" + std::to_string(index) + name;
}

// A run of decimal digits that fits an int, from position to the end or to a "-".
bool ParseDigits(const std::string& text, size_t& position, int& number) {
    // Stops at the first non-digit, whatever it is, and leaves position there for the caller to
    // check; with no digit at all it returns false. Leading zeros are accepted, so "00012" reads
    // as 12.
    const size_t start = position;
    long long value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
        value = value * 10 + (text[position] - '0');
        // Checked after every digit in a 64-bit value, so an over-long run fails before it can
        // overflow; position then stays inside the run.
        if (value > INT_MAX) {
            return false;
        }
        ++position;
    }
    number = static_cast<int>(value);
    return position > start;
}

}  // namespace

SpriteRunnerConfigFile::SpriteRunnerConfigFile(const std::string& fileName) : ConfigFile(fileName) {
    // Set before the sections are read, because Replace and ReadFloat put _label in their log
    // lines.
    _label = "SpriteRunnerConfigFile";
    ReadMain();
    ReadSubtitle();
    ReadAnimations();
}

SpriteRunnerConfigFile::~SpriteRunnerConfigFile() = default;

int SpriteRunnerConfigFile::TotalFrames() const {
    // The division comes first. With 60 seconds and 500 ms frames this is 60 x 2 = 120; with 300
    // ms it is 60 x 3 = 180; with 1500 ms it is 0. ReadMain keeps _frameMillis at 1 or more, and
    // 64 bits hold any int times at most 1000 before the clamp.
    const long long total = static_cast<long long>(_seconds) * (1000 / _frameMillis);
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// ---- Sections ----

void SpriteRunnerConfigFile::ReadMain() {
    const std::string section = "main";
    // Required key; the string "0" is what HasAnimation treats as no show.
    _background = static_cast<std::string>(Value(section, "background", kNoDefault));
    _seconds = ReadInt(section, "seconds", "60");
    if (_seconds < 0) {
        // A negative duration becomes 0, which makes TotalFrames 0.
        _seconds = Replace(section, "seconds", _seconds, 0, "is below 0");
    }
    _frameMillis = ReadInt(section, "framemillis", "500");
    // Frames are counted by dividing by the frame time.
    if (_frameMillis < 1) {
        _frameMillis =
            Replace(section, "framemillis", _frameMillis, kDefaultFrameMillis, "is below 1");
    }
    _bgOffset = ReadInt(section, "bgoffset", "0");
    // The default passed is opaque black.
    _bgColor = ValueAsColor(section, "bgcolor", Color(0, 0, 0, 255));
}

void SpriteRunnerConfigFile::ReadSubtitle() {
    const std::string section = "subtitle";
    _subtitleFontSize = ReadInt(section, "fontsize", "0");
    // A fontsize of 0, which is also its default, turns subtitles off: the other members keep
    // their defaults and _subtitleFont stays null, so GetSubtitleFont returns null.
    if (_subtitleFontSize == 0) {
        return;
    }
    const Color black(0, 0, 0, 255);
    _subtitlePos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    _subtitleShadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    _subtitleCol = ValueAsColor(section, "col", black);
    _subtitleShadowCol = ValueAsColor(section, "shadowcol", black);
    _subtitleJustify = ReadInt(section, "justify", kNoDefault);
    _subtitleWidth = ReadInt(section, "width", kNoDefault);
    _subtitleFontFile = static_cast<std::string>(Value(section, "font", kNoDefault));
    _subtitleFontStyle = ReadInt(section, "fontstyle", kNoDefault);
    // Built from the values just read; it is kept only when it opened, and otherwise it is
    // destroyed at the end of this method.
    auto font = std::make_unique<Font>(_subtitleFontFile, _subtitleFontSize, _subtitleFontStyle);
    // The font has reported what it could not open; without it there is no subtitle.
    if (font->IsOpen()) {
        _subtitleFont = std::move(font);
    }
}

// An entry for every index, except that a present but empty image skips its index.
void SpriteRunnerConfigFile::ReadAnimations() {
    const std::string section = "animations";
    int count = ReadInt(section, "num", "0");
    // num=5000 is logged and becomes 1000, and num=-2 becomes 0; the cap bounds the loop below.
    if (count < 0 || count > kMaxAnimations) {
        count = Replace(section, "num", count, count < 0 ? 0 : kMaxAnimations, "is outside 0-1000");
    }
    // An index whose image is empty adds no entry, so after a skip the position in _animations is
    // lower than the animN index of the keys. With anim1img empty, anim2 lands at position 1.
    for (int index = 0; index < count; ++index) {
        const std::string img = Value(section, AnimationKey(index, "img"), kNoDefault);
        if (!img.empty()) {
            ReadAnimation(index, img);
        }
    }
}

void SpriteRunnerConfigFile::ReadAnimation(int index, const std::string& img) {
    const std::string section = "animations";
    // Appended first and then filled through the reference; nothing else is appended to
    // _animations before the fill ends, so the reference stays valid.
    AnimData& entry = _animations.emplace_back();
    entry._img = img;
    entry._frames = ReadInt(section, AnimationKey(index, "frames"), "1");
    // The frames are the columns of the sprite's sheet, which needs one at least.
    if (entry._frames < 1) {
        entry._frames =
            Replace(section, AnimationKey(index, "frames"), entry._frames, 1, "is below 1");
    }
    entry._pos = ValueAsPoint(section, AnimationKey(index, "pos"), FrPoint(0, 0));
    entry._shadow = ValueAsPoint(section, AnimationKey(index, "shadow"), FrPoint(0, 0));
    entry._pri = ReadInt(section, AnimationKey(index, "pri"), "5");
    entry._loops = ReadInt(section, AnimationKey(index, "loops"), "0");
    entry._speed = ReadInt(section, AnimationKey(index, "speed"), "0");
    entry._beginDelay = ReadInt(section, AnimationKey(index, "begindelay"), "0");
    entry._loopDelay = ReadInt(section, AnimationKey(index, "loopdelay"), "0");
    entry._transparency = ReadInt(section, AnimationKey(index, "transparency"), "1");
    entry._alpha = ReadInt(section, AnimationKey(index, "alpha"), "255");
    // Any non-zero number counts as true.
    entry._visible = ReadInt(section, AnimationKey(index, "visible"), "1") != 0;
    entry._smooth = ReadInt(section, AnimationKey(index, "smooth"), "1") != 0;
    // Text that is not a finite number gives the default, logged by ReadFloat.
    entry._scale = ReadFloat(section, AnimationKey(index, "scale"), 1);
    entry._rotation = ReadFloat(section, AnimationKey(index, "rotation"), 0);
    entry._rotMillis = ReadInt(section, AnimationKey(index, "rotmillis"), "0");
    entry._sequence = static_cast<std::string>(Value(section, AnimationKey(index, "sequence"), ""));
    entry._mirror = static_cast<std::string>(Value(section, AnimationKey(index, "mirror"), ""));
}

// ---- Keyframes ----

std::string SpriteRunnerConfigFile::KeyframeSectionName(int frame, int sprite) {
    char name[48];
    // Pads each number to at least five digits, so (12, 3) gives "frame00012-00003"; numbers with
    // more digits are written in full, which the 48-byte buffer holds.
    std::snprintf(name, sizeof name, "frame%05d-%05d", frame, sprite);
    return name;
}

bool SpriteRunnerConfigFile::ParseKeyframeSection(const std::string& name, int& frame,
                                                  int& sprite) {
    const std::string prefix = kKeyframePrefix;
    // A name shorter than the prefix also compares unequal.
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    size_t position = prefix.size();
    int parsedFrame = 0;
    int parsedSprite = 0;
    // Results go to locals first, so a name that fails part way leaves the caller's frame and
    // sprite as they were.
    if (!ParseDigits(name, position, parsedFrame)) {
        return false;
    }
    // Examples: "frame7" gives 7 and sprite 0, and "frame007-02" gives 7 and 2, while "frame7-",
    // "frame7x" and "frame-7" are refused.
    if (position < name.size()) {
        if (name[position] != '-') {
            return false;
        }
        ++position;
        if (!ParseDigits(name, position, parsedSprite) || position != name.size()) {
            return false;
        }
    }
    frame = parsedFrame;
    sprite = parsedSprite;
    return true;
}

std::vector<SpriteRunnerConfigFile::KeyframeChange> SpriteRunnerConfigFile::ReadKeyframeChanges() {
    const std::string prefix = kKeyframePrefix;
    std::vector<KeyframeChange> changes;
    std::string refused;
    // Entries of other sections are passed over by prefix alone, so a section such as "frames"
    // that starts with the prefix but does not parse gets logged.
    for (const auto& [combined, entry] : GetEntries()) {
        if (entry.section.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        KeyframeChange change;
        if (!ParseKeyframeSection(entry.section, change.frame, change.sprite)) {
            // Once per section, not once per entry.
            if (entry.section != refused) {
                refused = entry.section;
                DebugSet(kSourceFile, __LINE__);
                DebugVar(-1, "%s [%s] is not frame<number>-<sprite> - its changes are ignored",
                         _label.c_str(), entry.section.c_str());
            }
            continue;
        }
        // The entry's value is the command code and its key is the argument: in
        // [frame00012-00003], x=4 gives frame 12, sprite 3, command 4, argument "x".
        const std::string code = Value(entry.section, entry.key, kNoDefault);
        if (!ParseWholeNumber(code, change.command)) {
            DebugSet(kSourceFile, __LINE__);
            DebugVar(-1, "%s [%s]%s=%s is not a command code - the change is ignored",
                     _label.c_str(), entry.section.c_str(), entry.key.c_str(), code.c_str());
            continue;
        }
        change.argument = entry.key;
        changes.push_back(change);
    }
    return changes;
}

// The player names the section "frame%05d-%05d"; the file may write the same numbers at
// another width or leave out the sprite, so sections are matched by their numbers.
bool SpriteRunnerConfigFile::DeleteKeyframeChange(int frame, int sprite,
                                                  const std::string& argument) {
    // Every section with those numbers is collected, since "frame12-3" and "frame00012-00003" are
    // different sections that both match. The deletions run after the walk, so the entries are not
    // changed while they are being iterated.
    std::vector<std::string> sections;
    for (const auto& [combined, entry] : GetEntries()) {
        int entryFrame = 0;
        int entrySprite = 0;
        if (entry.key == argument && ParseKeyframeSection(entry.section, entryFrame, entrySprite) &&
            entryFrame == frame && entrySprite == sprite) {
            sections.push_back(entry.section);
        }
    }
    for (const std::string& section : sections) {
        DeleteKey(section, argument);
    }
    // True when the key was found in at least one matching section.
    return !sections.empty();
}

// ---- Values ----

int SpriteRunnerConfigFile::ReadInt(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) {
    // Passes this file's label and this line, so the shared reader's log points here.
    return ReadIntLoggedAt(kSourceFile, __LINE__, section, key, defaultValue);
}

float SpriteRunnerConfigFile::ReadFloat(const std::string& section, const std::string& key,
                                        float defaultValue) {
    const std::string text = Find(section, key);
    // A missing key gives the default without a log.
    if (text == kDoesNotExist) {
        return defaultValue;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    // strtod skips leading white space; after the number only blanks and tabs may follow, so "2.5
    // " reads as 2.5 and "2.5x" is refused.
    const bool blanksOnly = std::all_of(static_cast<const char*>(end), start + text.size(),
                                        [](char c) { return c == ' ' || c == '\t'; });
    // Also refused: text with no number, infinities, not-a-number, and magnitudes above 1e30,
    // which keeps the cast to float finite. "1e40" gives the logged default.
    if (end == start || !blanksOnly || !std::isfinite(number) || std::fabs(number) > 1e30) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "%s %s/%s=%s is not a valid number - using %g", _label.c_str(),
                 section.c_str(), key.c_str(), text.c_str(), defaultValue);
        return defaultValue;
    }
    return static_cast<float>(number);
}

int SpriteRunnerConfigFile::Replace(const std::string& section, const std::string& key, int value,
                                    int used, const char* problem) {
    DebugSet(kSourceFile, __LINE__);
    DebugVar(-1, "%s %s/%s=%d %s - using %d", _label.c_str(), section.c_str(), key.c_str(), value,
             problem, used);
    // Returning the replacement lets callers log and assign in one statement.
    return used;
}
