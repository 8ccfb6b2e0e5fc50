#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"
#include "Debug.h"
#include "Dimension.h"
#include "FrPoint.h"
#include "MultiType.h"

class ConfigFile;
class Font;
class Image;
class ImageResource;
class Sound;
class TextFileUnicode;

// Base of objects that load themselves from one section of a configuration file.
class ConfigSection {
public:
    virtual ~ConfigSection() = default;
    // Reads the object's keys from the section; the base only reports that it was not
    // overridden and returns false.
    virtual bool Load(ConfigFile* config, const std::string& section);
};

// A sectioned text configuration file loaded into memory: lookups with fallbacks to the file's
// "globals" section, its parent and the global file, substitution of string references,
// defined values and random numbers, typed readers, and writing back in plain or scrambled
// form.
class ConfigFile : public Debug {
public:
    // One entry: its section, its key and the value exactly as read or written.
    struct Entry {
        std::string section;
        std::string key;
        MultiType value;
    };
    // Entries by section + "/" + key, in byte-wise order of that combined key.
    using EntryTable = std::map<std::string, Entry>;

    static constexpr const char* kDoesNotExist = "DoesNotExist";
    static constexpr const char* kNoDefault = "NoDefault";
    static constexpr const char* kGlobalsFileName = "cfg/globals.cfg";
    static constexpr const char* kStringsFileName = "cfg/strings.cfg";
    // What an undefined name reads as.
    static constexpr double kUndefinedValue = -92573;

    // Reads the file at once. plain: always read and written in plain form; encryptedRequired:
    // only the scrambled form is read, never created from the plain file; silent: a missing
    // file is not reported.
    ConfigFile(const std::string& fileName, ConfigFile* parent, bool pauseAfterSounds = false,
               bool plain = false, bool encryptedRequired = false, bool silent = false);
    explicit ConfigFile(const std::string& fileName, bool pauseAfterSounds = false,
                        bool plain = false, bool encryptedRequired = false, bool silent = false);
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // Writes the file back when it was changed.
    ~ConfigFile() override;
    // Loads the sounds of the "sounds" section once the file has been read and registers them
    // by name for as long as this file lives. "DELAY_name" loads on first use; "GROUP_name" is
    // the path prefix of the variants name1 ... name20 (path + number + ".ogg"). pause yields
    // 1 ms after each loaded sound, giving other threads a turn while a loading thread works.
    virtual void HandleSounds(bool pause);
    // A new frame sheet from "file[,columns[,rows]][,perpixel][,opaque]"; the caller owns it.
    // Null when the key is missing anywhere; null (reported) for an entry without file, with
    // columns or rows below 1, or whose picture does not load.
    virtual ImageResource* NewImageResource(const std::string& section, const std::string& key);
    // A new image of the file the key names, framed columns x rows when columns >= 2; the
    // caller owns it. Null when the key is missing or empty.
    virtual Image* NewImage(const std::string& section, const std::string& key,
                            bool perPixel = false, int columns = 1, int rows = 1);
    // The registered font the section names with "RegisteredFont" (still owned by the
    // registry), else a new font from its "font", "fontsize" and "fontstyle" keys. Release the
    // result with SafeFontDelete.
    virtual Font* GetFont(const std::string& section);
    // A new font from the file, size (default 16) and style (default 0) keys of the section;
    // the caller owns it. Null when the file value is missing or empty.
    virtual Font* NewFont(const std::string& section, const std::string& fontKey = "font",
                          const std::string& sizeKey = "fontsize",
                          const std::string& styleKey = "fontstyle");
    // The registered font named by the section's "RegisteredFont" key, or null.
    virtual Font* RegisteredFont(const std::string& section);
    // Whether this file's own table holds the key; no fallback, no substitution.
    virtual bool ValueExists(const std::string& section, const std::string& key);

    int NumErrors() const { return _numErrors; }
    const std::string& GetFileName() const { return _fileName; }
    int GetEncodingKind() const { return _encodingKind; }
    const EntryTable& GetEntries() const;

    // The looked-up and substituted value, or "DoesNotExist".
    MultiType Find(const std::string& section, const std::string& key);
    // Find, or the default when nothing is found. The default is not substituted; "NoDefault"
    // marks a required key, reported when missing, and reads as "0".
    MultiType Value(const std::string& section, const std::string& key,
                    const std::string& defaultValue);
    // The same with the default written with six decimals.
    MultiType Value(const std::string& section, const std::string& key, double defaultValue);
    // "x,y"; anything else counts an error and gives the default.
    FrPoint ValueAsPoint(const std::string& section, const std::string& key,
                         const FrPoint& defaultValue);
    // "width,height", read like a point.
    Dimension ValueAsDimension(const std::string& section, const std::string& key,
                               const Dimension& defaultValue);
    // "red,green,blue"; opaque when all three lie in 0-255, transparent otherwise.
    Color ValueAsColor(const std::string& section, const std::string& key,
                       const Color& defaultValue);
    // The value of key name in section "Defines", found through the full lookup.
    MultiType DefinedValue(const std::string& name);
    // A random number between the bounds at the start of text ("1,3" with a global file
    // loaded, "1/3" without); decimal when text holds a ".".
    MultiType RandomNumber(const std::string& text);

    // The keys of the section in this file's own table, in table order.
    std::vector<std::string> GetKeysInSection(const std::string& section);
    // The section of every own entry whose combined key starts with prefix, once per entry.
    std::vector<std::string> GetSectionsThatStartWith(const std::string& prefix);

    // Changes in memory; Flush or destruction writes them.
    void Write(const std::string& section, const std::string& key, const std::string& value);
    void Write(const std::string& section, const std::string& key, int value);
    void Write(const std::string& section, const std::string& key, float value);
    void Write(const std::string& section, const std::string& key, double value);
    void Write(const std::string& section, const std::string& key, const FrPoint& value);
    void Write(const std::string& section, const std::string& key, const Dimension& value);
    void Write(const std::string& section, const std::string& key, const Color& value);
    void DeleteKey(const std::string& section, const std::string& key);
    // Marks the file changed whenever the table holds any entry, matching or not.
    void DeleteSection(const std::string& section);
    // Writes the table back when it was changed, replacing the file in one step. False when
    // it could not be written; the changes then stay pending for the next Flush.
    bool Flush();

    // Class-wide: the global and strings files, which switch the placeholder syntax and the
    // trimming rules of every file read afterwards.
    static void LoadGlobals();
    // A new file of that name when its plain form can be opened, else null.
    static ConfigFile* GetGlobalConfig(const std::string& fileName);
    static void DeleteGlobalConfigs();

    // The class-wide registry of named fonts, which owns them. RegisterFont enters or replaces
    // (the font replaced is not deleted); RemoveRegisteredFont forgets without deleting.
    static void RegisterFont(Font* font, const std::string& name);
    static Font* GetRegisteredFont(const std::string& name);
    static void RemoveRegisteredFont(const std::string& name);
    static void DestroyRegisteredFonts();
    // Deletes a font of unknown origin unless it is registered under any name (then false).
    static bool SafeFontDelete(Font* font);

    // The sounds of this file's "sounds" section by the names they are registered under.
    const std::map<std::string, Sound*>& GetSoundTable() const { return _soundTable; }

    // Class-wide switch of the scrambled form (on at start) for files not marked plain.
    static void TurnEncryption(bool on);
    // The line scrambled with its line index (counted from 0 over every line of the file).
    static std::string EncryptLine(const std::string& line, int lineIndex);
    // The scrambled line read back.
    static std::string DecryptLine(const std::string& line, int lineIndex);
    // Writes the scrambled form of source to destination; false when source cannot be read or
    // destination cannot be written.
    static bool Encrypt(const std::string& source, const std::string& destination);

protected:
    // A finite number that fits an int, optionally followed by blanks (an inline comment
    // leaves them), truncated toward zero; false for anything else.
    static bool ParseWholeNumber(const std::string& text, int& number);
    // The key's number truncated to int; "NoDefault" marks a required key. A value that is not
    // a number is logged as an error at the given source location (the reading class's own
    // file) and gives the default (0 for a required key).
    int ReadIntLoggedAt(const char* sourceFile, int line, const std::string& section,
                        const std::string& key, const std::string& defaultValue);
    // The kind files are written with (1 plain 8-bit, 4 UTF-8 with mark).
    void SetEncodingKind(int kind) { _encodingKind = kind; }

    // Names the file in messages; derived classes put their class name here.
    std::string _label = "Config File";

private:
    bool ReadFile(bool encryptedRequired, bool silent);
    bool ReadScrambledFile(bool encryptedRequired, bool silent);
    // Writes the scrambled form of source to destination. False with an empty error when the
    // source cannot be read, false with the reason when the destination cannot be written.
    static bool WriteScrambledCopy(const std::string& source, const std::string& destination,
                                   std::string& error);
    void ReadLines(TextFileUnicode& file, bool scrambled);
    // Collects the entries of the file's lines, then fills the table from them in one go.
    class TableBuilder;
    // Moves the entries as read into the table of strings, for GetEntries and before a change.
    void MoveReadTableIntoEntries() const;
    // The stored value of a combined key in this file's own entries.
    std::optional<std::string_view> OwnValue(const std::string& combined) const;
    template <typename Visit>
    void VisitOwnEntries(const std::string& prefix, Visit visit) const;
    // False when the entry of the line no longer fits the table.
    bool ParseLine(std::string_view line, std::string& section, bool stringsFile, bool trimKeys,
                   bool trimValues, TableBuilder& entries);
    void Store(const std::string& section, const std::string& key, const std::string& value);
    bool WritesScrambled() const;
    std::string FlushContents() const;

    std::string Substitute(const std::string& value);
    std::string ReplaceDefines(std::string value);
    std::string ReplaceRandomNumbers(std::string value);
    void FileNotFound(int line, const char* format, bool silent);

    static std::string CombinedKey(const std::string& section, const std::string& key);

    void PauseIfLoading() const;
    Sound* PrepareSound(const std::string& name, const std::string& path, bool delayed, bool pause);
    void PrepareSoundGroup(const std::string& name, const std::string& path, bool pause);
    void ReleaseSounds();
    // A registered or configured font's bounded size and style, logged when out of bounds.
    int ReadFontSize(const std::string& section, const std::string& key);
    int ReadFontStyle(const std::string& section, const std::string& key);
    void ReportFontNumber(const std::string& section, const std::string& key, const char* problem,
                          int used);

    int _numErrors = 0;
    // The entries stay as read, in the file's own buffer, until the table of strings is asked
    // for or changed; one of the two holds them.
    mutable EntryTable _entries;
    mutable std::unique_ptr<TableBuilder> _readTable;
    bool _dirty = false;
    std::string _fileName;
    bool _pauseAfterSounds = false;
    // The class-wide fast-failure switch as it was when this file was made.
    bool _useFastFailure = false;
    int _encodingKind = 0;
    bool _plain = false;
    ConfigFile* _parent = nullptr;
    // Name to sound, the table registered with Sound; _ownedSounds holds every sound this file
    // made, also those a later entry of the same name replaced in the table.
    std::map<std::string, Sound*> _soundTable;
    std::vector<Sound*> _ownedSounds;

    static ConfigFile* _globalCfg;
    static ConfigFile* _stringsCfg;
    static bool _fastFailure;
    static bool _encryption;
    static std::map<std::string, Font*> _registeredFonts;
};
