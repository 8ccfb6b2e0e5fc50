#include "ConfigFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <set>

#include "AtomicFileWriter.h"
#include "Canvas.h"
#include "File.h"
#include "Font.h"
#include "Framework.h"
#include "Image.h"
#include "ImageResource.h"
#include "Sound.h"
#include "StringUtils.h"
#include "TextFileUnicode.h"

ConfigFile* ConfigFile::_globalCfg = nullptr;
ConfigFile* ConfigFile::_stringsCfg = nullptr;
bool ConfigFile::_fastFailure = false;
bool ConfigFile::_encryption = true;
std::map<std::string, Font*> ConfigFile::_registeredFonts;

namespace {

const char* const kSourceFile = "framework/src/ConfigFile";

// Substitutions look up further values, which may hold placeholders again. These bounds make
// every lookup end, also for defines that refer to themselves directly or through others:
// once one is reached, the remaining placeholders stay in the value as they are.
constexpr int kMaxSubstitutionDepth = 10;
constexpr int kMaxReplacementsPerLookup = 256;
constexpr size_t kMaxSubstitutedLength = 64 * 1024;

struct SubstitutionBudget {
    int depth = 0;
    int replacements = 0;
};
thread_local SubstitutionBudget budget;

// One level of substitution; the outermost level of a lookup starts a fresh budget.
class SubstitutionScope {
public:
    SubstitutionScope() {
        if (budget.depth++ == 0) {
            budget.replacements = 0;
        }
    }
    ~SubstitutionScope() { --budget.depth; }
    bool TooDeep() const { return budget.depth > kMaxSubstitutionDepth; }
};

bool TakeReplacement(const std::string& value) {
    if (budget.replacements >= kMaxReplacementsPerLookup || value.size() > kMaxSubstitutedLength) {
        return false;
    }
    ++budget.replacements;
    return true;
}

bool IsNameCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// The number as printf's "%f" writes it, however long.
std::string FormatFixed(double value) {
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(length > 0 ? length : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// The bytes of a text file: a UTF-8 byte-order mark first unless the kind is plain or there is
// no line, then each line with CR LF. A plain file whose first line begins with the mark's
// bytes gets a real mark in front, because the reader removes one: its first line then reads
// back whole.
std::string TextFileBytes(const std::vector<std::string>& lines, int kind) {
    const std::string mark(reinterpret_cast<const char*>(TextFileUnicode::UTF8_BOM),
                           sizeof TextFileUnicode::UTF8_BOM);
    std::string bytes;
    if (!lines.empty() && (kind != TextFileUnicode::kPlain || lines[0].starts_with(mark))) {
        bytes = mark;
    }
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

int LineShift(int lineIndex) {
    const int shift = lineIndex % 3;
    return shift < 0 ? shift + 3 : shift;
}

// The scrambled line read back into text; marked is working space. Both keep their capacity, so
// a file is read back without an allocation per line.
void DecryptLineInto(std::string_view line, int lineIndex, std::string& marked, std::string& text) {
    const int shift = LineShift(lineIndex);
    // Unshift, marking each escape's two blanks with "^^" and keeping its character as it is.
    marked.assign(line);
    for (size_t position = 0; position < marked.size();) {
        if (position + 1 < marked.size() && marked[position] == ' ' &&
            marked[position + 1] == ' ') {
            marked[position] = '^';
            marked[position + 1] = '^';
            position += 3;
        } else {
            const int byte = static_cast<unsigned char>(marked[position]);
            marked[position] =
                static_cast<char>((byte - static_cast<int>(position % 24) - shift - 13) & 0xFF);
            ++position;
        }
    }
    // Delete each pair of "^" from the left; the character after a pair is kept unexamined.
    text.clear();
    for (size_t position = 0; position < marked.size();) {
        if (position + 1 < marked.size() && marked[position] == '^' &&
            marked[position + 1] == '^') {
            position += 2;
        }
        if (position < marked.size()) {
            text += marked[position++];
        }
    }
}

// Scrambles position by position; a character whose shifted byte would be a control byte
// stands unshifted after two blanks. The safe form also escapes characters that the reader
// would take apart: one that shifts to a blank (a blank before another blank reads as an
// escape) and "^" (the reader deletes pairs of "^").
std::string Scramble(const std::string& line, int lineIndex, bool safe) {
    const int shift = LineShift(lineIndex);
    std::string scrambled;
    scrambled.reserve(line.size() + 8);
    for (const char character : line) {
        const int sum =
            static_cast<int>(scrambled.size() % 24) + shift + static_cast<signed char>(character);
        const int candidate = (sum + 13) & 0xFF;
        bool escape = sum == 13 || candidate == 0x00 || (candidate >= 0x08 && candidate <= 0x0D);
        if (safe) {
            escape = escape || candidate == ' ' || character == '^';
        }
        if (escape) {
            scrambled += "  ";
            scrambled += character;
        } else {
            scrambled += static_cast<char>(candidate);
        }
    }
    return scrambled;
}

// Whether the scrambled line survives a text file and reads back as the original.
bool ReadsBackAs(const std::string& scrambled, const std::string& original, int lineIndex) {
    return scrambled.find_first_of(std::string("\0\r\n", 3)) == std::string::npos &&
           ConfigFile::DecryptLine(scrambled, lineIndex) == original;
}

}  // namespace

bool ConfigSection::Load(ConfigFile*, const std::string&) {
    Debug logger("ConfigSection");
    logger.DebugSet(kSourceFile, __LINE__);
    logger.DebugVar(-1, "ConfigSection::Load virtual function call");
    logger.DebugFlush();
    return false;
}

ConfigFile::ConfigFile(const std::string& fileName, ConfigFile* parent, bool pauseAfterSounds,
                       bool plain, bool encryptedRequired, bool silent)
    : Debug(fileName),
      _fileName(fileName),
      _pauseAfterSounds(pauseAfterSounds),
      _useFastFailure(_fastFailure),
      _plain(plain),
      _parent(parent == this ? nullptr : parent) {
    if (ReadFile(encryptedRequired, silent)) {
        HandleSounds(_pauseAfterSounds);
    }
}

ConfigFile::ConfigFile(const std::string& fileName, bool pauseAfterSounds, bool plain,
                       bool encryptedRequired, bool silent)
    : ConfigFile(fileName, nullptr, pauseAfterSounds, plain, encryptedRequired, silent) {}

ConfigFile::~ConfigFile() {
    ReleaseSounds();
    Flush();
    if (_globalCfg == this) {
        _globalCfg = nullptr;
    }
    if (_stringsCfg == this) {
        _stringsCfg = nullptr;
    }
}

bool ConfigFile::ValueExists(const std::string& section, const std::string& key) {
    return OwnValue(CombinedKey(section, key)).has_value();
}

std::string ConfigFile::CombinedKey(const std::string& section, const std::string& key) {
    return section + "/" + key;
}

// Counts the missing file and reports it unless silent.
void ConfigFile::FileNotFound(int line, const char* format, bool silent) {
    ++_numErrors;
    if (!silent) {
        DebugSet(kSourceFile, line);
        DebugVar(-1, format, _fileName.c_str());
    }
}

// Returns whether a file was read.
bool ConfigFile::ReadFile(bool encryptedRequired, bool silent) {
    if (!_encryption || _plain) {
        TextFileUnicode file(_fileName);
        if (!file.OpenIn(true)) {
            FileNotFound(__LINE__, "FILE NOT FOUND! - %s", silent);
            _encodingKind = TextFileUnicode::kPlain;
            return false;
        }
        ReadLines(file, false);
        return true;
    }
    return ReadScrambledFile(encryptedRequired, silent);
}

// The scrambled twin is preferred once it exists; it is made from the plain file the first time
// it is needed.
bool ConfigFile::ReadScrambledFile(bool encryptedRequired, bool silent) {
    const std::string twinName = _fileName + "e";
    TextFileUnicode twin(twinName);
    if (!twin.OpenIn(true)) {
        if (encryptedRequired) {
            FileNotFound(__LINE__, "FILE NOT FOUND!(required encrypt)! - %s", silent);
            return false;
        }
        DebugVar(1, "ENCRYPTED FILE NOT FOUND! ENCRYPTING...%s", twinName.c_str());
        std::string error;
        if (!WriteScrambledCopy(_fileName, twinName, error)) {
            if (error.empty()) {
                FileNotFound(__LINE__, "FILE NOT FOUND! - %s", silent);
                return false;
            }
            // A game installed in a read-only folder cannot get its twins; that is no fault of
            // the game, which runs on its plain files.
            TextFileUnicode file(_fileName);
            if (!file.OpenIn(true)) {
                FileNotFound(__LINE__, "FILE NOT FOUND! - %s", silent);
                return false;
            }
            DebugVar(0, "Could not write the scrambled file %s - reading the plain file: %s",
                     twinName.c_str(), error.c_str());
            ReadLines(file, false);
            return true;
        }
        if (!twin.OpenIn(true)) {
            FileNotFound(__LINE__, "FILE NOT FOUND! - %s", silent);
            _encodingKind = TextFileUnicode::kPlain;
            return false;
        }
    }
    DebugVar(1, "READING FROM ENCRYPTED FILE %s", twinName.c_str());
    ReadLines(twin, true);
    return true;
}

// The entries of a file as its lines give them: each one's combined key "section/key" and its
// value, side by side in one buffer. Once the file is read they are put in key order (of entries
// with the same key the last line's wins, as when they are stored one by one) and answer lookups
// from the buffer; the table of strings is built from them only when it is asked for or changed.
class ConfigFile::TableBuilder {
public:
    // The most the entries of one file may take once read: each entry repeats its section's name,
    // so a file of a long section name and many short keys would take many times its own size.
    static constexpr size_t kMaxBytes = 8 * static_cast<size_t>(File::kMaxConfigBytes);

    // Room for the entries of a file of this many bytes, so that the buffers are not copied as
    // they grow. Memory set aside but never written costs nothing.
    void Reserve(size_t bytes) {
        _text.reserve(2 * bytes + 64);
        // Enough for entry lines of 16 bytes on average; a file of shorter lines grows them.
        _records.reserve(bytes / 16 + 16);
        _order.reserve(bytes / 16 + 16);
    }
    // False, storing nothing, once the entries would take more than kMaxBytes.
    bool Add(std::string_view section, std::string_view key, std::string_view value) {
        const size_t bytes = section.size() + 1 + key.size() + value.size();
        if (_text.size() + bytes > kMaxBytes) {
            return false;
        }
        const Record record{static_cast<uint32_t>(_text.size()),
                            static_cast<uint32_t>(section.size()),
                            static_cast<uint32_t>(key.size()), static_cast<uint32_t>(value.size())};
        _text.append(section);
        _text += '/';
        _text.append(key);
        _text.append(value);
        const std::string_view combined = Combined(record);
        _order.push_back(
            SortKey{Head(combined, 0), Head(combined, 8), static_cast<uint32_t>(_records.size())});
        _records.push_back(record);
        return true;
    }
    // Puts the entries in key order, keeping the last line of each key.
    void Finish() {
        const auto inKeyOrder = [this](const SortKey& a, const SortKey& b) {
            if (a.head != b.head) {
                return a.head < b.head;
            }
            if (a.next != b.next) {
                return a.next < b.next;
            }
            const std::string_view keyA = Combined(_records[a.index]);
            const std::string_view keyB = Combined(_records[b.index]);
            return keyA < keyB || (keyA == keyB && a.index < b.index);
        };
        // A file written by this class is in key order already.
        if (!std::is_sorted(_order.begin(), _order.end(), inKeyOrder)) {
            std::sort(_order.begin(), _order.end(), inKeyOrder);
        }
        _sorted.clear();
        _sorted.reserve(_order.size());
        for (size_t i = 0; i < _order.size(); ++i) {
            if (i + 1 < _order.size() && SameKey(_order[i], _order[i + 1])) {
                continue;
            }
            _sorted.push_back(_order[i].index);
        }
        std::vector<SortKey>().swap(_order);
    }
    size_t Size() const { return _sorted.size(); }
    // The position of the first entry whose combined key is not below key.
    size_t LowerBound(std::string_view key) const {
        const auto at = std::lower_bound(
            _sorted.begin(), _sorted.end(), key,
            [this](uint32_t index, std::string_view k) { return Combined(_records[index]) < k; });
        return static_cast<size_t>(at - _sorted.begin());
    }
    std::string_view CombinedAt(size_t position) const {
        return Combined(_records[_sorted[position]]);
    }
    std::string_view SectionAt(size_t position) const {
        const Record& record = _records[_sorted[position]];
        return std::string_view(_text.data() + record.at, record.sectionLength);
    }
    std::string_view KeyAt(size_t position) const {
        const Record& record = _records[_sorted[position]];
        return std::string_view(_text.data() + record.at + record.sectionLength + 1,
                                record.keyLength);
    }
    std::string_view ValueAt(size_t position) const {
        const Record& record = _records[_sorted[position]];
        return std::string_view(
            _text.data() + record.at + record.sectionLength + 1 + record.keyLength,
            record.valueLength);
    }
    // Enters every entry in the table, replacing one of the same key; into an empty table each
    // is placed at its end without a search.
    void MoveInto(EntryTable& table) const {
        for (size_t position = 0; position < _sorted.size(); ++position) {
            table.insert_or_assign(
                table.end(), std::string(CombinedAt(position)),
                Entry{std::string(SectionAt(position)), std::string(KeyAt(position)),
                      MultiType(std::string(ValueAt(position)))});
        }
    }

private:
    // Offsets and lengths within the text, which never exceeds kMaxBytes.
    struct Record {
        uint32_t at;
        uint32_t sectionLength;
        uint32_t keyLength;
        uint32_t valueLength;
    };
    // The first and the next eight bytes of an entry's combined key, most significant first,
    // zeros after its end: where they differ, they order the keys as the keys themselves do.
    struct SortKey {
        uint64_t head;
        uint64_t next;
        uint32_t index;
    };
    static uint64_t Head(std::string_view key, size_t from) {
        if (from + 8 <= key.size()) {
            uint64_t bytes;
            std::memcpy(&bytes, key.data() + from, 8);
            if constexpr (std::endian::native == std::endian::little) {
                bytes = __builtin_bswap64(bytes);
            }
            return bytes;
        }
        uint64_t head = 0;
        for (size_t i = from; i < from + 8; ++i) {
            head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        }
        return head;
    }
    bool SameKey(const SortKey& a, const SortKey& b) const {
        return a.head == b.head && a.next == b.next &&
               Combined(_records[a.index]) == Combined(_records[b.index]);
    }
    std::string_view Combined(const Record& record) const {
        return std::string_view(_text.data() + record.at,
                                record.sectionLength + 1 + record.keyLength);
    }

    std::string _text;
    std::vector<Record> _records;
    std::vector<SortKey> _order;
    // Indices of the records in key order, one per key.
    std::vector<uint32_t> _sorted;
};

const ConfigFile::EntryTable& ConfigFile::GetEntries() const {
    MoveReadTableIntoEntries();
    return _entries;
}

void ConfigFile::MoveReadTableIntoEntries() const {
    if (!_readTable) {
        return;
    }
    // Reset first: a table left half filled must not be filled again.
    const std::unique_ptr<TableBuilder> read = std::move(_readTable);
    read->MoveInto(_entries);
}

std::optional<std::string_view> ConfigFile::OwnValue(const std::string& combined) const {
    if (_readTable) {
        const size_t at = _readTable->LowerBound(combined);
        if (at < _readTable->Size() && _readTable->CombinedAt(at) == combined) {
            return _readTable->ValueAt(at);
        }
        return std::nullopt;
    }
    const EntryTable::const_iterator found = _entries.find(combined);
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second.value.Text());
}

// Calls visit (section, key, value) for each own entry whose combined key starts with prefix, in
// table order. The views last until the table changes.
template <typename Visit>
void ConfigFile::VisitOwnEntries(const std::string& prefix, Visit visit) const {
    const auto startsWithPrefix = [&prefix](std::string_view combined) {
        return combined.substr(0, prefix.size()) == prefix;
    };
    if (_readTable) {
        for (size_t at = _readTable->LowerBound(prefix);
             at < _readTable->Size() && startsWithPrefix(_readTable->CombinedAt(at)); ++at) {
            visit(_readTable->SectionAt(at), _readTable->KeyAt(at), _readTable->ValueAt(at));
        }
        return;
    }
    for (auto entry = _entries.lower_bound(prefix);
         entry != _entries.end() && startsWithPrefix(entry->first); ++entry) {
        visit(std::string_view(entry->second.section), std::string_view(entry->second.key),
              std::string_view(entry->second.value.Text()));
    }
}

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::string_view::size_type last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace

void ConfigFile::ReadLines(TextFileUnicode& file, bool scrambled) {
    _encodingKind = file.Unicode();
    // What is trimmed depends on the global files loaded by now: none while the global file
    // itself is read, only the global file while the strings file is read.
    const bool stringsFile = _fileName == kStringsFileName;
    const bool trimKeys = _globalCfg != nullptr;
    const bool trimValues = _stringsCfg != nullptr && !stringsFile;
    auto entries = std::make_unique<TableBuilder>();
    std::string section;
    std::string marked;
    std::string decrypted;
    std::string_view line;
    for (int lineIndex = 0; file.GetLineView(line); ++lineIndex) {
        if (lineIndex == 0) {
            entries->Reserve(file.GetLength());
        }
        if (scrambled) {
            DecryptLineInto(line, lineIndex, marked, decrypted);
            line = decrypted;
        }
        if (!ParseLine(line, section, stringsFile, trimKeys, trimValues, *entries)) {
            DebugSet(kSourceFile, __LINE__);
            DebugVar(-1,
                     "Config file %s takes more than %zu MB once read: line %d and the rest "
                     "of the file are left out",
                     _fileName.c_str(), TableBuilder::kMaxBytes >> 20, lineIndex + 1);
            break;
        }
    }
    file.Close();
    entries->Finish();
    MoveReadTableIntoEntries();
    if (_entries.empty()) {
        _readTable = std::move(entries);
    } else {
        entries->MoveInto(_entries);
    }
}

bool ConfigFile::ParseLine(std::string_view line, std::string& section, bool stringsFile,
                           bool trimKeys, bool trimValues, TableBuilder& entries) {
    if (line.empty() || line[0] == '#' || line[0] == ';') {
        return true;
    }
    if (!stringsFile) {
        line = line.substr(0, line.find('#'));
    }
    if (line[0] == '[') {
        const std::string_view::size_type close = line.find(']');
        section.assign(line.substr(1, close == std::string_view::npos ? close : close - 1));
        return true;
    }
    const std::string_view::size_type equals = line.find('=');
    std::string_view key = equals == std::string_view::npos ? line : line.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
    if (trimKeys) {
        key = WithoutTrailingBlanks(key);
    }
    if (trimValues) {
        value = WithoutTrailingBlanks(value);
    }
    return entries.Add(section, key, value);
}

void ConfigFile::Store(const std::string& section, const std::string& key,
                       const std::string& value) {
    MoveReadTableIntoEntries();
    _entries.insert_or_assign(CombinedKey(section, key), Entry{section, key, MultiType(value)});
}

MultiType ConfigFile::Find(const std::string& section, const std::string& key) {
    std::optional<std::string_view> found = OwnValue(CombinedKey(section, key));
    if (this == _stringsCfg) {
        if (found) {
            return MultiType(std::string(*found));
        }
        DebugVar(0, "Looking for Strings %s, %s", section.c_str(), key.c_str());
        return kDoesNotExist;
    }
    if (!found && _globalCfg) {
        found = OwnValue(CombinedKey("globals", key));
    }
    if (!found) {
        if (_parent) {
            return _parent->Find(section, key);
        }
        if (_globalCfg && _globalCfg != this) {
            return _globalCfg->Find(section, key);
        }
        return kDoesNotExist;
    }
    return Substitute(std::string(*found));
}

std::string ConfigFile::Substitute(const std::string& value) {
    // Most values hold no placeholder at all: a string reference needs "(" (and a strings file),
    // a defined value "<" or ">>", a random number "[".
    const char* const marks = _globalCfg ? "<[" : ">[";
    if (value.find_first_of(marks) == std::string::npos &&
        (!_stringsCfg || value.find('(') == std::string::npos)) {
        return value;
    }
    SubstitutionScope scope;
    if (scope.TooDeep()) {
        return value;
    }
    const std::string::size_type open = value.find('(');
    if (_stringsCfg && open != std::string::npos) {
        const std::string::size_type close = value.find(')');
        const std::string::size_type length =
            close == std::string::npos || close < open ? std::string::npos : close - open - 1;
        return _stringsCfg->Value("text", value.substr(open + 1, length), kNoDefault);
    }
    return ReplaceRandomNumbers(ReplaceDefines(value));
}

// "<name>" with a global file loaded, ">>name" without; the search restarts at the beginning
// after each replacement.
std::string ConfigFile::ReplaceDefines(std::string value) {
    for (;;) {
        std::string::size_type start;
        std::string::size_type end;
        std::string name;
        if (_globalCfg) {
            start = value.find('<');
            end = start == std::string::npos ? start : value.find('>', start + 1);
            if (end == std::string::npos) {
                break;
            }
            name = value.substr(start + 1, end - start - 1);
            ++end;
        } else {
            start = value.find(">>");
            if (start == std::string::npos) {
                break;
            }
            end = start + 2;
            while (end < value.size() && IsNameCharacter(value[end])) {
                ++end;
            }
            name = value.substr(start + 2, end - start - 2);
        }
        if (!TakeReplacement(value)) {
            break;
        }
        value.replace(start, end - start, std::string(DefinedValue(name)));
    }
    return value;
}

// "[low,high]" with a global file loaded, "[[low/high]]" without.
std::string ConfigFile::ReplaceRandomNumbers(std::string value) {
    const std::string open = _globalCfg ? "[" : "[[";
    const std::string close = _globalCfg ? "]" : "]]";
    for (;;) {
        const std::string::size_type start = value.find(open);
        if (start == std::string::npos) {
            break;
        }
        const std::string::size_type end = value.find(close, start + open.size());
        if (end == std::string::npos || !TakeReplacement(value)) {
            break;
        }
        const std::string number = RandomNumber(value.substr(start + open.size()));
        value.replace(start, end + close.size() - start, number);
    }
    return value;
}

MultiType ConfigFile::DefinedValue(const std::string& name) {
    // The default as Value with a number default writes it, made once: undefined names are
    // common in substitution loops.
    static const std::string undefined = FormatFixed(kUndefinedValue);
    MultiType value = Value("Defines", name, undefined);
    if (static_cast<double>(value) == kUndefinedValue) {
        DebugVar(1, "Defined Value: %s was not found in ConfigFile: %s", name.c_str(),
                 _fileName.c_str());
    }
    return value;
}

MultiType ConfigFile::RandomNumber(const std::string& text) {
    const char separator = _globalCfg ? ',' : '/';
    const std::string::size_type split = text.find(separator);
    std::string lower = text.substr(0, split);
    std::string upper = text;
    if (split != std::string::npos) {
        const std::string::size_type close = text.find(']', split + 1);
        upper = text.substr(split + 1,
                            close == std::string::npos ? std::string::npos : close - split - 1);
    }
    if (text.find('.') != std::string::npos) {
        return MultiType(Framework::RandFloat(std::atof(lower.c_str()), std::atof(upper.c_str())));
    }
    return MultiType(
        static_cast<double>(Framework::RandInt(_wtoi(lower.c_str()), _wtoi(upper.c_str()))));
}

MultiType ConfigFile::Value(const std::string& section, const std::string& key,
                            const std::string& defaultValue) {
    MultiType found = Find(section, key);
    if (static_cast<std::string>(found) != kDoesNotExist) {
        return found;
    }
    if (defaultValue != kNoDefault) {
        return defaultValue;
    }
    if (_fastFailure && _useFastFailure) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "Missing Value for %s::[%s]%s - Default Used - %s", _fileName.c_str(),
                 section.c_str(), key.c_str(), defaultValue.c_str());
    }
    return MultiType("0");
}

MultiType ConfigFile::Value(const std::string& section, const std::string& key,
                            double defaultValue) {
    return Value(section, key, FormatFixed(defaultValue));
}

FrPoint ConfigFile::ValueAsPoint(const std::string& section, const std::string& key,
                                 const FrPoint& defaultValue) {
    const std::string text = Find(section, key);
    if (text == kDoesNotExist) {
        return defaultValue;
    }
    const std::string::size_type comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        DebugVar(1, "%s",
                 ("INFO: " + _label + " " + section + "/" + key + " does not represent a FrPoint")
                     .c_str());
        ++_numErrors;
        return defaultValue;
    }
    const int x = _wtoi(text.substr(0, comma).c_str());
    const int y = _wtoi(text.c_str() + comma + 1);
    const FrPoint point(ClampToInt(x, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                        ClampToInt(y, -kMaxScreenCoordinate, kMaxScreenCoordinate));
    if (point.x != x || point.y != y) {
        DebugVar(0, "%s %s/%s=%s is beyond the coordinates of a screen - using %d,%d",
                 _label.c_str(), section.c_str(), key.c_str(), text.c_str(), point.x, point.y);
    }
    return point;
}

Dimension ConfigFile::ValueAsDimension(const std::string& section, const std::string& key,
                                       const Dimension& defaultValue) {
    const FrPoint point = ValueAsPoint(section, key, FrPoint(defaultValue.w, defaultValue.h));
    return Dimension(point.x, point.y);
}

Color ConfigFile::ValueAsColor(const std::string& section, const std::string& key,
                               const Color& defaultValue) {
    const std::string text = Find(section, key);
    if (text == kDoesNotExist) {
        return defaultValue;
    }
    const std::string::size_type first = text.find(',');
    const std::string::size_type second =
        first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) {
        DebugVar(1, "%s",
                 ("INFO: " + _label + " " + section + "/" + key + " does not represent a Color")
                     .c_str());
        ++_numErrors;
        return defaultValue;
    }
    const int red = _wtoi(text.substr(0, first).c_str());
    const int green = _wtoi(text.c_str() + first + 1);
    const int blue = _wtoi(text.c_str() + second + 1);
    const auto inRange = [](int component) { return component >= 0 && component <= 255; };
    const bool opaque = inRange(red) && inRange(green) && inRange(blue);
    return Color(red, green, blue, opaque ? 255 : 0);
}

std::vector<std::string> ConfigFile::GetKeysInSection(const std::string& section) {
    std::vector<std::string> keys;
    VisitOwnEntries(CombinedKey(section, ""),
                    [&](std::string_view entrySection, std::string_view key, std::string_view) {
                        if (entrySection == section) {
                            keys.emplace_back(key);
                        }
                    });
    return keys;
}

std::vector<std::string> ConfigFile::GetSectionsThatStartWith(const std::string& prefix) {
    std::vector<std::string> sections;
    VisitOwnEntries(prefix, [&](std::string_view section, std::string_view, std::string_view) {
        sections.emplace_back(section);
    });
    return sections;
}

void ConfigFile::Write(const std::string& section, const std::string& key,
                       const std::string& value) {
    Store(section, key, value);
    _dirty = true;
}

void ConfigFile::Write(const std::string& section, const std::string& key, int value) {
    Write(section, key, std::to_string(value));
}

void ConfigFile::Write(const std::string& section, const std::string& key, float value) {
    Write(section, key, FormatFixed(value));
}

void ConfigFile::Write(const std::string& section, const std::string& key, double value) {
    Write(section, key, FormatFixed(value));
}

void ConfigFile::Write(const std::string& section, const std::string& key, const FrPoint& value) {
    Write(section, key, std::to_string(value.x) + "," + std::to_string(value.y));
}

void ConfigFile::Write(const std::string& section, const std::string& key, const Dimension& value) {
    Write(section, key, std::to_string(value.w) + "," + std::to_string(value.h));
}

void ConfigFile::Write(const std::string& section, const std::string& key, const Color& value) {
    Write(section, key,
          std::to_string(value.GetR()) + "," + std::to_string(value.GetG()) + "," +
              std::to_string(value.GetB()));
}

void ConfigFile::DeleteKey(const std::string& section, const std::string& key) {
    MoveReadTableIntoEntries();
    _entries.erase(CombinedKey(section, key));
    _dirty = true;
}

void ConfigFile::DeleteSection(const std::string& section) {
    MoveReadTableIntoEntries();
    if (!_entries.empty()) {
        _dirty = true;
    }
    std::erase_if(_entries,
                  [&section](const auto& entry) { return entry.second.section == section; });
}

bool ConfigFile::WritesScrambled() const {
    return _encryption && !_plain;
}

// The entries in table order under a header for each change of section; scrambled output
// puts an empty line before each header and numbers the lines for the scrambling.
std::string ConfigFile::FlushContents() const {
    const bool scrambled = WritesScrambled();
    std::vector<std::string> lines;
    std::string section;
    int lineIndex = 0;
    VisitOwnEntries(
        "", [&](std::string_view entrySection, std::string_view key, std::string_view value) {
            if (entrySection != section) {
                section = entrySection;
                const std::string header = "[" + section + "]";
                if (scrambled) {
                    lines.push_back("");
                    lines.push_back(EncryptLine(header, lineIndex + 1));
                    lineIndex += 2;
                } else {
                    lines.push_back("\n" + header);
                }
            }
            std::string line;
            line.reserve(key.size() + 1 + value.size());
            line.append(key);
            line += '=';
            line.append(value);
            lines.push_back(scrambled ? EncryptLine(line, lineIndex++) : line);
        });
    return TextFileBytes(lines, _encodingKind);
}

bool ConfigFile::Flush() {
    if (!_dirty) {
        return true;
    }
    const std::string target = WritesScrambled() ? _fileName + "e" : _fileName;
    std::string error;
    if (!AtomicFileWriter::Write(target, FlushContents(), error)) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "Flush failed, the changes stay pending - %s", error.c_str());
        return false;
    }
    _dirty = false;
    return true;
}

void ConfigFile::LoadGlobals() {
    if (_globalCfg || _stringsCfg) {
        DeleteGlobalConfigs();
    }
    _globalCfg = GetGlobalConfig(kGlobalsFileName);
    if (_globalCfg) {
        _fastFailure = true;
        _globalCfg->_useFastFailure = true;
        Debug::ShowFastFailure(1);
    }
    _stringsCfg = GetGlobalConfig(kStringsFileName);
}

ConfigFile* ConfigFile::GetGlobalConfig(const std::string& fileName) {
    File plain(fileName);
    if (File::RefusedForReading(fileName, File::kConfigFile) || !plain.OpenR()) {
        return nullptr;
    }
    plain.Close();
    return new ConfigFile(fileName, nullptr, false, false, false, false);
}

void ConfigFile::DeleteGlobalConfigs() {
    ConfigFile* strings = _stringsCfg;
    _stringsCfg = nullptr;
    delete strings;
    ConfigFile* global = _globalCfg;
    _globalCfg = nullptr;
    delete global;
    _fastFailure = false;
}

void ConfigFile::TurnEncryption(bool on) {
    _encryption = on;
}

// Lines that the plain scheme cannot carry back get the safe form, which every reader of the
// scheme reads correctly; all other lines scramble exactly as the plain scheme does.
std::string ConfigFile::EncryptLine(const std::string& line, int lineIndex) {
    const std::string scrambled = Scramble(line, lineIndex, false);
    if (ReadsBackAs(scrambled, line, lineIndex)) {
        return scrambled;
    }
    const std::string safe = Scramble(line, lineIndex, true);
    return ReadsBackAs(safe, line, lineIndex) ? safe : scrambled;
}

std::string ConfigFile::DecryptLine(const std::string& line, int lineIndex) {
    std::string marked;
    std::string text;
    DecryptLineInto(line, lineIndex, marked, text);
    return text;
}

bool ConfigFile::Encrypt(const std::string& source, const std::string& destination) {
    std::string error;
    if (WriteScrambledCopy(source, destination, error)) {
        return true;
    }
    if (!error.empty()) {
        Debug logger(destination);
        logger.DebugSet(kSourceFile, __LINE__);
        logger.DebugVar(-1, "Encrypt failed - %s", error.c_str());
    }
    return false;
}

bool ConfigFile::WriteScrambledCopy(const std::string& source, const std::string& destination,
                                    std::string& error) {
    error.clear();
    TextFileUnicode in(source);
    if (!in.OpenIn(true)) {
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    for (int lineIndex = 0; in.GetLine(line); ++lineIndex) {
        lines.push_back(EncryptLine(line, lineIndex));
    }
    return AtomicFileWriter::Write(destination, TextFileBytes(lines, in.Unicode()), error);
}

// ---- Config-defined resources ----

namespace {

const char* const kSoundsSection = "sounds";
const char* const kDelayPrefix = "DELAY_";
const char* const kGroupPrefix = "GROUP_";

// Opening a FIFO would wait for a writer: only a regular file within the size limit counts.
bool CanOpen(const std::string& path) {
    File file(path);
    return !File::RefusedForReading(path, File::kSoundFile) && file.OpenR();
}

// Removes the prefix from name when it starts with it.
bool StripPrefix(std::string& name, const char* prefix) {
    if (!name.starts_with(prefix)) {
        return false;
    }
    name.erase(0, std::strlen(prefix));
    return true;
}

}  // namespace

// A file read by a loading thread gives the main thread a turn after each resource it makes.
void ConfigFile::PauseIfLoading() const {
    if (_pauseAfterSounds) {
        SDL_Delay(1);
    }
}

void ConfigFile::HandleSounds(bool pause) {
    // Called again, the file must not leave its earlier table registered behind it.
    if (!_soundTable.empty()) {
        Sound::UnRegisterSounds(_soundTable);
    }
    // The section's entries lie together in the table, where its combined keys begin.
    // Collected first: making a sound may look values up.
    std::vector<std::pair<std::string, std::string>> sounds;
    VisitOwnEntries(CombinedKey(kSoundsSection, ""),
                    [&](std::string_view section, std::string_view key, std::string_view value) {
                        if (section == kSoundsSection) {
                            sounds.emplace_back(key, value);
                        }
                    });
    for (auto& [name, path] : sounds) {
        if (StripPrefix(name, kGroupPrefix)) {
            PrepareSoundGroup(name, path, pause);
            continue;
        }
        const bool delayed = StripPrefix(name, kDelayPrefix);
        if (!PrepareSound(name, path, delayed, pause)) {
            DebugSet(kSourceFile, __LINE__);
            DebugVar(-1, "Missing Sound file %s", path.c_str());
        }
    }
    if (!_soundTable.empty()) {
        Sound::RegisterSounds(_soundTable);
    }
}

// Makes the sound when its file can be opened and enters it in the table; null otherwise.
Sound* ConfigFile::PrepareSound(const std::string& name, const std::string& path, bool delayed,
                                bool pause) {
    if (!CanOpen(path)) {
        return nullptr;
    }
    Sound* sound = Sound::LoadSound(path, delayed);
    _ownedSounds.push_back(sound);
    _soundTable[name] = sound;
    DebugVar(1, "Prepared Sound: %s", name.c_str());
    if (sound->IsValid() && pause) {
        SDL_Delay(1);
    }
    return sound;
}

void ConfigFile::PrepareSoundGroup(const std::string& name, const std::string& path, bool pause) {
    bool anyFound = false;
    for (int variant = 1; variant <= Sound::kMaxVariants; ++variant) {
        const std::string file = path + std::to_string(variant) + ".ogg";
        anyFound = PrepareSound(name + std::to_string(variant), file, true, pause) || anyFound;
    }
    if (!anyFound) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "Missing 'Group' Sound file(s) %s", path.c_str());
    }
}

void ConfigFile::ReleaseSounds() {
    if (!_soundTable.empty()) {
        Sound::UnRegisterSounds(_soundTable);
        _soundTable.clear();
    }
    for (Sound* sound : _ownedSounds) {
        delete sound;
    }
    _ownedSounds.clear();
}

ImageResource* ConfigFile::NewImageResource(const std::string& section, const std::string& key) {
    const std::string value = Find(section, key);
    if (value == kDoesNotExist) {
        return nullptr;
    }
    std::vector<std::string> items;
    StringUtils::SplitString(value, ",", items);
    if (items.empty()) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "numTokens > 0 - no image file in %s/%s", section.c_str(), key.c_str());
        return nullptr;
    }
    const int columns = items.size() > 1 ? _wtoi(items[1].c_str()) : 1;
    const int rows = items.size() > 2 ? _wtoi(items[2].c_str()) : 1;
    if (columns < 1 || rows < 1) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "%s - %s/%s = %s", columns < 1 ? "cols >= 1" : "rows >= 1", section.c_str(),
                 key.c_str(), value.c_str());
        return nullptr;
    }
    const auto words = std::next(items.begin());
    const bool perPixel = std::find(words, items.end(), "perpixel") != items.end();
    const bool transparent = std::find(words, items.end(), "opaque") == items.end();
    auto* sheet = new ImageResource(items[0], columns, rows, perPixel ? PER_PIXEL_FORMAT : nullptr,
                                    transparent);
    if (!sheet->IsValid()) {
        delete sheet;
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "ir->_valid - cannot load %s for %s/%s", items[0].c_str(), section.c_str(),
                 key.c_str());
        return nullptr;
    }
    return sheet;
}

Image* ConfigFile::NewImage(const std::string& section, const std::string& key, bool perPixel,
                            int columns, int rows) {
    const std::string file = Value(section, key, std::string());
    if (file.empty()) {
        return nullptr;
    }
    PauseIfLoading();
    SDL_PixelFormat* format = perPixel ? PER_PIXEL_FORMAT : nullptr;
    if (columns < 2) {
        auto* image = new Image(file, format);
        if (image->GetCanvas()) {
            return image;
        }
        // The image has reported the file it could not load.
        delete image;
        return nullptr;
    }
    auto* sheet = new ImageResource(file, columns, rows, format, true);
    if (!sheet->IsValid()) {
        delete sheet;
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "NewImage cannot load %s (%d x %d frames) for %s/%s", file.c_str(), columns,
                 rows, section.c_str(), key.c_str());
        return nullptr;
    }
    return new Image(sheet, 0, 0, true);
}

Font* ConfigFile::GetFont(const std::string& section) {
    if (Font* registered = RegisteredFont(section)) {
        return registered;
    }
    return NewFont(section, "font", "fontsize", "fontstyle");
}

// A font size of NaN or infinity gives the default 16, one above the largest size the largest;
// a size below 1 is left for NewFont to refuse.
int ConfigFile::ReadFontSize(const std::string& section, const std::string& key) {
    constexpr int kDefault = 16;
    const double size = static_cast<double>(Value(section, key, double(kDefault)));
    if (std::isfinite(size) && size <= Font::kMaxSize) {
        return static_cast<int>(std::max(size, -1e9));
    }
    const int used = std::isfinite(size) ? Font::kMaxSize : kDefault;
    ReportFontNumber(section, key, "is not a size from 1 to 500", used);
    return used;
}

// A style outside the style bits (bold 1, italic 2, underline 4) gives the normal style.
int ConfigFile::ReadFontStyle(const std::string& section, const std::string& key) {
    const double style = static_cast<double>(Value(section, key, 0.0));
    if (std::isfinite(style) && style >= 0 && style <= Font::kAllStyles) {
        return static_cast<int>(style);
    }
    ReportFontNumber(section, key, "is not a style from 0 to 7", 0);
    return 0;
}

void ConfigFile::ReportFontNumber(const std::string& section, const std::string& key,
                                  const char* problem, int used) {
    const std::string text = Value(section, key, std::string());
    DebugSet(kSourceFile, __LINE__);
    DebugVar(-1, "Font %s/%s=%s %s - using %d", section.c_str(), key.c_str(), text.c_str(), problem,
             used);
}

Font* ConfigFile::NewFont(const std::string& section, const std::string& fontKey,
                          const std::string& sizeKey, const std::string& styleKey) {
    const std::string file = Value(section, fontKey, std::string());
    const int size = ReadFontSize(section, sizeKey);
    const int style = ReadFontStyle(section, styleKey);
    if (file.empty()) {
        return nullptr;
    }
    if (size < 1) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "Font size %d below 1 for %s in section %s", size, file.c_str(),
                 section.c_str());
        return nullptr;
    }
    PauseIfLoading();
    auto* font = new Font(file, size, style);
    if (!font->IsOpen()) {
        // The font has reported the file it could not open; a closed font cannot measure.
        delete font;
        return nullptr;
    }
    return font;
}

Font* ConfigFile::RegisteredFont(const std::string& section) {
    const std::string name = Value(section, "RegisteredFont", std::string());
    return name.empty() ? nullptr : GetRegisteredFont(name);
}

void ConfigFile::RegisterFont(Font* font, const std::string& name) {
    if (font) {
        _registeredFonts[name] = font;
    }
}

Font* ConfigFile::GetRegisteredFont(const std::string& name) {
    const auto found = _registeredFonts.find(name);
    return found == _registeredFonts.end() ? nullptr : found->second;
}

void ConfigFile::RemoveRegisteredFont(const std::string& name) {
    _registeredFonts.erase(name);
}

void ConfigFile::DestroyRegisteredFonts() {
    // One font may be registered under several names: delete each only once.
    std::set<Font*> fonts;
    for (const auto& [name, font] : _registeredFonts) {
        fonts.insert(font);
    }
    _registeredFonts.clear();
    for (Font* font : fonts) {
        delete font;
    }
}

bool ConfigFile::SafeFontDelete(Font* font) {
    for (const auto& [name, registered] : _registeredFonts) {
        if (registered == font) {
            return false;
        }
    }
    delete font;
    return true;
}

bool ConfigFile::ParseWholeNumber(const std::string& text, int& number) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double read = std::trunc(std::strtod(start, &end));
    if (end == start || !std::isfinite(read) || read < std::numeric_limits<int>::min() ||
        read > std::numeric_limits<int>::max() ||
        !std::all_of(static_cast<const char*>(end), start + text.size(),
                     [](char c) { return c == ' ' || c == '\t'; })) {
        return false;
    }
    number = static_cast<int>(read);
    return true;
}

int ConfigFile::ReadIntLoggedAt(const char* sourceFile, int line, const std::string& section,
                                const std::string& key, const std::string& defaultValue) {
    const std::string text = Value(section, key, defaultValue);
    int number = 0;
    if (ParseWholeNumber(text, number)) {
        return number;
    }
    const int fallback = defaultValue == kNoDefault ? 0 : std::atoi(defaultValue.c_str());
    DebugSet(sourceFile, line);
    DebugVar(-1, "%s %s/%s=%s is not a valid number - using %d", _label.c_str(), section.c_str(),
             key.c_str(), text.c_str(), fallback);
    return fallback;
}
