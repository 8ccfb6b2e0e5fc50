/*
 * Tests ConfigFile, which reads section and key text files and answers lookups using fallbacks and
 * text substitution. Each test runs in a work folder with a fresh cfg directory and plain files.
 * LoadGlobals writes and loads the shared globals and strings files, and the mere presence of
 * those files changes how other files are parsed and substituted. Most checks are table driven: a
 * LookupCase names the files to create, and Check builds an optional parent, loads the file under
 * test with it, and compares one Find result. Later tests cover random numbers, typed readers,
 * logging, and whether answers and written bytes stay the same before and after the entry table is
 * built.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "Debug.h"
#include "TestFolders.h"

namespace {

// The text a lookup is expected to give for a key found nowhere.
const char* const kMissing = "DoesNotExist";

using TestFolders::Contains;
using TestFolders::LogText;

// The log written since the test started.
size_t logStart = 0;
std::string ReadLog() {
    // min keeps substr in range if the log has become shorter than the saved start.
    return LogText().substr(std::min(logStart, LogText().size()));
}

// Works in the test's own folder, where the fixed names "cfg/globals.cfg" and "cfg/strings.cfg"
// are looked for, with plain files unless a test turns the scrambled form on.
class ConfigFileLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd with a null buffer allocates the folder name, which is freed once copied. A
        // failed call falls back to "." so TearDown still has a folder to return to.
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        logStart = LogText().size();
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        // Removing and recreating cfg clears any files an earlier test left, including global and
        // scrambled ones.
        std::filesystem::remove_all("cfg");
        mkdir("cfg", 0755);
        // Tests write plain text, so reading scrambled files is turned off here and turned back on
        // in TearDown.
        ConfigFile::TurnEncryption(false);
    }

    void TearDown() override {
        // Dropping the loaded global files keeps one test's globals and strings from changing how
        // the next test parses.
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(true);
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    // Loads the global and strings files with these texts; null leaves a file out.
    void LoadGlobals(const char* globals, const char* strings) {
        // Old global configs are dropped and both files removed first, so a null argument really
        // means the file is absent when LoadGlobals runs.
        ConfigFile::DeleteGlobalConfigs();
        std::remove(ConfigFile::kGlobalsFileName);
        std::remove(ConfigFile::kStringsFileName);
        if (globals) {
            ASSERT_TRUE(TestFolders::WriteFile(ConfigFile::kGlobalsFileName, globals));
        }
        if (strings) {
            ASSERT_TRUE(TestFolders::WriteFile(ConfigFile::kStringsFileName, strings));
        }
        ConfigFile::LoadGlobals();
    }

    std::unique_ptr<ConfigFile> Load(const std::string& text, ConfigFile* parent = nullptr,
                                     const std::string& name = "cfg/test.cfg") {
        EXPECT_TRUE(TestFolders::WriteFile(name, text));
        // The file is read at construction, so it is parsed under whatever global files are loaded
        // at that moment.
        return std::make_unique<ConfigFile>(name, parent);
    }

    std::string _previousFolder;
};

// One lookup: the texts of up to four files, then the section and key asked of the file under
// test, and the text Find must give. An empty string for globals or strings still creates the
// file, and that presence alone switches the parsing rules, unlike null.
struct LookupCase {
    const char* name;
    const char* globals;  // null: no global file
    const char* strings;  // null: no strings file
    const char* parent;   // null: no parent
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

const char* const kNoFile = nullptr;
const char* const kEmpty = "";

// Without a global file, keys and values keep their blanks, so "key = value" stores key "key " and
// value " value". A present global file trims the keys of other files but not its own keys. Adding
// a strings file also trims values, so "5 # five" becomes "5" instead of "5 ".
const LookupCase kFormatCases[] = {
    {"later entry replaces earlier", kNoFile, kNoFile, kNoFile, "[a]\nx=1\n[a]\nx=2\n", "a", "x",
     "2"},
    {"repeated section merges", kNoFile, kNoFile, kNoFile, "[a]\nx=1\n[b]\ny=0\n[a]\nz=3", "a", "x",
     "1"},
    {"hash line is a comment", kNoFile, kNoFile, kNoFile, "#x=1\n", "", "#x", kMissing},
    {"semicolon line is a comment", kNoFile, kNoFile, kNoFile, ";x=1\n", "", ";x", kMissing},
    {"inline comment leaves trailing blank", kNoFile, kNoFile, kNoFile, "x=5 # five", "", "x",
     "5 "},
    {"inline comment in a section line", kNoFile, kNoFile, kNoFile, "[a#b]\nx=1", "a", "x", "1"},
    {"key keeps trailing blank without global file", kNoFile, kNoFile, kNoFile, "key = value", "",
     "key ", " value"},
    {"untrimmed key is not found trimmed", kNoFile, kNoFile, kNoFile, "key = value", "", "key",
     kMissing},
    {"line without equals is key and value", kNoFile, kNoFile, kNoFile, "[s]\nhello", "s", "hello",
     "hello"},
    {"section name is not trimmed, text after ] ignored", kNoFile, kNoFile, kNoFile,
     "[ a ]junk\nx=1", " a ", "x", "1"},
    {"section without ] runs to the line end", kNoFile, kNoFile, kNoFile, "[abc\nx=1", "abc", "x",
     "1"},
    {"entries before the first section", kNoFile, kNoFile, kNoFile, "x=1\n[a]\ny=2", "", "x", "1"},
    {"value keeps later equals signs", kNoFile, kNoFile, kNoFile, "x=a=b", "", "x", "a=b"},
    {"sections are case-sensitive", kNoFile, kNoFile, kNoFile, "[A]\nx=1", "a", "x", kMissing},
    {"leading blanks of a key stay", kNoFile, kNoFile, kNoFile, "  x=1", "", "  x", "1"},
    {"mark skipped, CR and CR LF line ends", kNoFile, kNoFile, kNoFile,
     "\xEF\xBB\xBFx=1\r\ny=2\rz=3", "", "y", "2"},
    {"empty value", kNoFile, kNoFile, kNoFile, "x=", "", "x", ""},
    {"global file trims keys", kEmpty, kNoFile, kNoFile, "key = value ", "", "key", " value "},
    {"global file alone keeps trailing value blanks", kEmpty, kNoFile, kNoFile, "x=5 # five", "",
     "x", "5 "},
    {"strings file trims values", kEmpty, kEmpty, kNoFile, "x=5 # five", "", "x", "5"},
    {"global file keys are not trimmed", "k =v ", kNoFile, kNoFile, kEmpty, "", "k ", "v "},
    {"strings file keeps hash and is read with keys trimmed", kEmpty, "[text]\nhello =Hi # there  ",
     kNoFile, "x=(hello)", "", "x", "Hi # there  "},
};

// The lookup order these cases show: the own section, then the own [globals] section (only when a
// global file exists), then the parent, then the global file. The global file is also reached when
// the file has a parent.
const LookupCase kFallbackCases[] = {
    {"own globals section applies to every section", kEmpty, kNoFile, kNoFile,
     "[globals]\nk=g\n[s]\nx=1", "s", "k", "g"},
    {"own globals section unused without global file", kNoFile, kNoFile, kNoFile,
     "[globals]\nk=g\n[s]\nx=1", "s", "k", kMissing},
    {"parent holds the key", kNoFile, kNoFile, "[s]\nk=p", "[s]\nx=1", "s", "k", "p"},
    {"own value beats the parent", kNoFile, kNoFile, "[s]\nk=p", "[s]\nk=own", "s", "k", "own"},
    {"own globals section beats the parent", kEmpty, kNoFile, "[s]\nk=p", "[globals]\nk=mine", "s",
     "k", "mine"},
    {"global file holds the key", "[s]\nk=G", kNoFile, kNoFile, kEmpty, "s", "k", "G"},
    {"global file is reached through the parent", "[s]\nk=G", kNoFile, kEmpty, kEmpty, "s", "k",
     "G"},
    {"missing everywhere", kEmpty, kEmpty, kEmpty, kEmpty, "s", "k", kMissing},
};

// With a global file, defines are written <Name>; without one they are written >>Name, and each
// form stays literal in the other mode. Random numbers [a,b] need a global file, while [[a/b]] do
// not, and defines inside either are replaced first: with L=H=4, [<L>,<H>] becomes [4,4] and then
// 4. An (id) reference needs a strings file and replaces the whole value with its unsubstituted
// [text] entry.
const LookupCase kSubstitutionCases[] = {
    {"define from the global file", "[Defines]\nW=640", kNoFile, kNoFile, "[s]\np=<W>,480", "s",
     "p", "640,480"},
    {"define from the own file", kEmpty, kNoFile, kNoFile, "[Defines]\nW=3\n[s]\nx=<W>", "s", "x",
     "3"},
    {"define from the parent", kEmpty, kNoFile, "[Defines]\nW=7", "[s]\nx=<W>", "s", "x", "7"},
    {"define holding a define", kEmpty, kNoFile, kNoFile, "[Defines]\nA=<B>px\nB=5\n[s]\nx=<A>",
     "s", "x", "5px"},
    {"several defines", kEmpty, kNoFile, kNoFile, "[Defines]\nA=1\nB=2\n[s]\nx=<A>-<B>", "s", "x",
     "1-2"},
    {"undefined name", kEmpty, kNoFile, kNoFile, "[s]\nx=<Q>", "s", "x", "-92573.000000"},
    {"define without global file", kNoFile, kNoFile, kNoFile, "[Defines]\nW=640\n[s]\np=>>W,480",
     "s", "p", "640,480"},
    {"name ends at the first other character", kNoFile, kNoFile, kNoFile,
     "[Defines]\nW_2=9\n[s]\np=>>W_2-1", "s", "p", "9-1"},
    {"empty name", kNoFile, kNoFile, kNoFile, "[s]\np=>>,5", "s", "p", "-92573.000000,5"},
    {"angle marks stay without global file", kNoFile, kNoFile, kNoFile,
     "[Defines]\nW=1\n[s]\np=<W>", "s", "p", "<W>"},
    {"double arrows stay with a global file", kEmpty, kNoFile, kNoFile,
     "[Defines]\nW=1\n[s]\np=>>W", "s", "p", ">>W"},
    {"unclosed define", kEmpty, kNoFile, kNoFile, "[Defines]\nW=1\n[s]\np=a<W", "s", "p", "a<W"},
    {"unclosed random number", kEmpty, kNoFile, kNoFile, "[s]\np=[1,3", "s", "p", "[1,3"},
    {"unclosed double brackets", kNoFile, kNoFile, kNoFile, "[s]\np=[[1/3]", "s", "p", "[[1/3]"},
    {"single-valued random number", kEmpty, kNoFile, kNoFile, "[s]\np=x[4]y", "s", "p", "x4y"},
    {"defines inside a random number are replaced first", "[Defines]\nL=4\nH=4", kNoFile, kNoFile,
     "[s]\np=[<L>,<H>]", "s", "p", "4"},
    {"random number inside a define", "[Defines]\nR=[6,6]", kNoFile, kNoFile, "[s]\np=<R>px", "s",
     "p", "6px"},
    {"defines inside double brackets are replaced first", kNoFile, kNoFile, kNoFile,
     "[Defines]\nL=5\nH=5\n[s]\np=[[>>L/>>H]]", "s", "p", "5"},
    {"string reference", kEmpty, "[text]\nhello=Hi there", kNoFile, "[s]\nx=(hello)", "s", "x",
     "Hi there"},
    {"string reference replaces the whole value", kEmpty, "[text]\nbold=Bold Font", kNoFile,
     "[s]\nx=Arial (bold)", "s", "x", "Bold Font"},
    {"string id without ) runs to the end", kEmpty, "[text]\nbold=B", kNoFile, "[s]\nx=(bold", "s",
     "x", "B"},
    {"string id when ) comes first runs to the end", kEmpty, "[text]\nbold)=B", kNoFile,
     "[s]\nx=)(bold)", "s", "x", "B"},
    {"missing string reads as 0", kEmpty, "[text]\n", kNoFile, "[s]\nx=(nope)", "s", "x", "0"},
    {"string text is not substituted", "[Defines]\nW=1", "[text]\nt=<W>", kNoFile, "[s]\nx=(t)",
     "s", "x", "<W>"},
    {"parentheses stay without strings file", kEmpty, kNoFile, kNoFile, "[s]\nx=(hello)", "s", "x",
     "(hello)"},
};

class ConfigFileTableTest : public ConfigFileLookupTest {
protected:
    void Check(const LookupCase& testCase) {
        SCOPED_TRACE(testCase.name);
        // Global files are loaded before the parent and the file, because both are parsed at
        // construction under the rules those files set.
        LoadGlobals(testCase.globals, testCase.strings);
        std::unique_ptr<ConfigFile> parent;
        if (testCase.parent) {
            parent = Load(testCase.parent, nullptr, "cfg/parent.cfg");
        }
        std::unique_ptr<ConfigFile> file = Load(testCase.file, parent.get());
        EXPECT_EQ(std::string(file->Find(testCase.section, testCase.key)), testCase.expected);
    }
};

TEST_F(ConfigFileTableTest, FileFormatRules) {
    for (const LookupCase& testCase : kFormatCases) {
        Check(testCase);
    }
}

TEST_F(ConfigFileTableTest, LookupFallsBackToGlobalsSectionParentAndGlobalFile) {
    for (const LookupCase& testCase : kFallbackCases) {
        Check(testCase);
    }
}

TEST_F(ConfigFileTableTest, SubstitutesDefinesRandomNumbersAndStrings) {
    for (const LookupCase& testCase : kSubstitutionCases) {
        Check(testCase);
    }
}

TEST_F(ConfigFileLookupTest, ValuesAreStoredAsReadAndSubstitutedOnLookup) {
    LoadGlobals("[Defines]\nW=640", nullptr);
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=<W>");
    // The stored entry keeps "<W>" and only Find substitutes it. ValueExists sees just the file's
    // own keys, not the define W.
    ASSERT_EQ(file->GetEntries().size(), 1u);
    EXPECT_EQ(std::string(file->GetEntries().begin()->second.value), "<W>");
    EXPECT_TRUE(file->ValueExists("s", "x"));
    EXPECT_FALSE(file->ValueExists("s", "W"));
    EXPECT_EQ(std::string(file->Find("s", "x")), "640");
}

TEST_F(ConfigFileLookupTest, SubstitutionEndsOnDefinesThatReferToThemselves) {
    // Each text loops: a define naming itself, two naming each other, one doubling itself on each
    // pass, one going through a strings entry, and one inside a random number. The test requires
    // only that Find returns a value under 200000 characters.
    const char* const kLoops[] = {
        "[Defines]\nA=<A>\n[s]\nx=<A>",     "[Defines]\nA=<B>\nB=<A>\n[s]\nx=<A>",
        "[Defines]\nA=x<A><A>\n[s]\nx=<A>", "[Defines]\nX=(loop)\n[s]\nx=<X>",
        "[Defines]\nA=[<A>]\n[s]\nx=<A>",
    };
    // An empty global file turns on <Name> defines and random numbers, and the strings file
    // supplies the loop entry that X refers to.
    LoadGlobals("", "[text]\nloop=<X>");
    for (const char* text : kLoops) {
        SCOPED_TRACE(text);
        std::unique_ptr<ConfigFile> file = Load(text);
        const std::string value = file->Find("s", "x");
        EXPECT_LE(value.size(), 200000u);
        // The file stays usable afterwards.
        EXPECT_EQ(std::string(file->Value("s", "missing", "d")), "d");
    }
    // Without global files the >> form is the active one, so its self-reference is checked
    // separately.
    LoadGlobals(nullptr, nullptr);
    std::unique_ptr<ConfigFile> file = Load("[Defines]\nA=>>A>>A\n[s]\nx=>>A");
    EXPECT_LE(std::string(file->Find("s", "x")).size(), 200000u);
}

TEST_F(ConfigFileLookupTest, RandomNumbersStayWithinTheirBounds) {
    struct RandomCase {
        const char* globals;
        const char* value;
        std::set<std::string> allowed;
    };
    const RandomCase kCases[] = {
        {nullptr, "[[1/3]]", {"1", "2", "3"}},
        {"", "[1,3]", {"1", "2", "3"}},
        {"", "[3,1]", {"1", "2", "3"}},
        {"", "[-1,0]", {"-1", "0"}},
    };
    // A fixed seed makes the 200 draws repeatable. Every allowed value must be drawn and nothing
    // else, so [3,1] with reversed bounds still yields 1 to 3.
    std::srand(5);
    for (const RandomCase& testCase : kCases) {
        SCOPED_TRACE(testCase.value);
        LoadGlobals(testCase.globals, nullptr);
        std::unique_ptr<ConfigFile> file = Load(std::string("[s]\nx=") + testCase.value);
        std::set<std::string> seen;
        for (int draw = 0; draw < 200; ++draw) {
            seen.insert(file->Find("s", "x"));
        }
        EXPECT_EQ(seen, testCase.allowed);
    }
}

TEST_F(ConfigFileLookupTest, RandomNumberWithADotIsDecimal) {
    LoadGlobals("", nullptr);
    // The dot in 0.5 makes the draw a fraction. The upper check allows slightly more than 1, and
    // at least one draw must fall strictly between the bounds.
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=[0.5,1]");
    bool sawFraction = false;
    for (int draw = 0; draw < 50; ++draw) {
        const double value = file->Find("s", "x");
        EXPECT_GE(value, 0.5);
        EXPECT_LE(value, 1.000001);
        sawFraction = sawFraction || (value > 0.5 && value < 1);
    }
    EXPECT_TRUE(sawFraction);
}

TEST_F(ConfigFileLookupTest, RandomNumbersComeFromTheSeededCLibraryGenerator) {
    LoadGlobals("", nullptr);
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=[10,19]\ny=[2.0,4.0]");
    // Reseeding with 77 after reading two values replays them, so the x lookup uses the first
    // value and the y lookup the second. The two Find calls must stay in this order.
    std::srand(77);
    const long first = std::rand();
    const long second = std::rand();
    std::srand(77);
    // Integer draw: the span 19 - 10 + 1 = 10 is scaled by first / 2147483648 using integer
    // division, so first = 1073741824 gives 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(double(file->Find("s", "x")), 10 + (10 * first) / 2147483648L);
    // Decimal draw: the width 4.0 - 2.0, plus 0.000001, is scaled by second / 2147483648.0, and
    // the result is compared as MultiType text.
    const double expected = 2.0 + (2.0 + 0.000001) * (second / 2147483648.0);
    EXPECT_EQ(std::string(file->Find("s", "y")), std::string(MultiType(expected)));
}

TEST_F(ConfigFileLookupTest, DefinedValueAndRandomNumberAreCallable) {
    LoadGlobals("[Defines]\nW=640", nullptr);
    std::unique_ptr<ConfigFile> file = Load("");
    EXPECT_EQ(std::string(file->DefinedValue("W")), "640");
    // An undefined name gives the same fixed text as in the substitution tables. RandomNumber
    // takes the text after the opening bracket, so "7,7]" stands for [7,7].
    EXPECT_EQ(std::string(file->DefinedValue("H")), "-92573.000000");
    EXPECT_EQ(std::string(file->RandomNumber("7,7]")), "7");
}

TEST_F(ConfigFileLookupTest, ValueGivesDefaultsUnsubstituted) {
    LoadGlobals("[Defines]\nW=640", nullptr);
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=1");
    EXPECT_EQ(std::string(file->Value("s", "x", "d")), "1");
    // Defaults come back as given, with no substitution of <W>. A double default is formatted with
    // six decimals, and a "NoDefault" default reads as 0.
    EXPECT_EQ(std::string(file->Value("s", "y", "<W>")), "<W>");
    EXPECT_EQ(std::string(file->Value("s", "y", 0.0)), "0.000000");
    EXPECT_EQ(std::string(file->Value("s", "y", 2.5)), "2.500000");
    EXPECT_EQ(std::string(file->Value("s", "y", "NoDefault")), "0");
    EXPECT_DOUBLE_EQ(double(file->Value("s", "x", 0.0)), 1);
}

TEST_F(ConfigFileLookupTest, MissingRequiredValueIsAnErrorOnlyWithFastFailure) {
    {
        std::unique_ptr<ConfigFile> file = Load("[s]\nx=1");
        // No global files are loaded yet, and a missing "NoDefault" value logs nothing.
        file->Value("s", "before", "NoDefault");
    }
    EXPECT_FALSE(Contains(ReadLog(), "Missing Value for"));

    LoadGlobals("", nullptr);
    // After the global file loads and ShowFastFailure(0) returns 1, a missing value is logged only
    // when its default is "NoDefault", not when the default is empty. The message names the file,
    // section, key and source path.
    EXPECT_EQ(Debug::ShowFastFailure(0), 1);
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=1");
    file->Value("s", "optional", "");
    EXPECT_FALSE(Contains(ReadLog(), "Missing Value for"));
    file->Value("s", "y", "NoDefault");
    const std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "Missing Value for cfg/test.cfg::[s]y - Default Used - NoDefault"));
    EXPECT_TRUE(Contains(log, "framework/src/ConfigFile"));
}

// Expected results of reading one value both as a point and as a colour. errors is the file's
// NumErrors after both reads, one for each reader that fails.
struct TypedCase {
    const char* value;
    FrPoint point;
    Color color;
    int errors;  // point errors + colour errors
};

TEST_F(ConfigFileLookupTest, TypedReadersParseOrCountAnError) {
    const FrPoint defaultPoint(-1, -2);
    const Color defaultColor(1, 2, 3, 4);
    // Out-of-range colour parts are not counted as errors but wrap to a byte: 300 becomes 300 -
    // 256 = 44 and -1 becomes 255. A fourth part is ignored, letters give a point of 0,0 without
    // an error, and coordinates are held to 32767 and -32767.
    const TypedCase kCases[] = {
        {"3,4", {3, 4}, defaultColor, 1},
        {" 5 , 6", {5, 6}, defaultColor, 1},
        {"3", defaultPoint, defaultColor, 2},
        {"10,20,30", defaultPoint, {10, 20, 30, 255}, 1},
        {"255,0,255", defaultPoint, {255, 0, 255, 255}, 1},  // 255 is in range
        {"300,0,0", defaultPoint, {44, 0, 0, 0}, 1},
        {"-1,0,0", defaultPoint, {255, 0, 0, 0}, 1},
        {"1,2,3,4", defaultPoint, {1, 2, 3, 255}, 1},
        {"a,b", {0, 0}, defaultColor, 1},
        // Beyond what a screen holds: brought to its edge, so that sums cannot overflow.
        {"2147483647,-2147483648", {32767, -32767}, defaultColor, 1},
        {"99999999999,40000", {32767, 32767}, defaultColor, 1},
    };
    for (const TypedCase& testCase : kCases) {
        SCOPED_TRACE(testCase.value);
        std::unique_ptr<ConfigFile> file = Load(std::string("[s]\nv=") + testCase.value);
        EXPECT_EQ(file->ValueAsPoint("s", "v", defaultPoint), testCase.point);
        EXPECT_EQ(file->ValueAsColor("s", "v", defaultColor), testCase.color);
        EXPECT_EQ(file->NumErrors(), testCase.errors);
    }
}

TEST_F(ConfigFileLookupTest, APointBeyondTheScreenIsLoggedWithTheValueUsed) {
    std::unique_ptr<ConfigFile> file = Load("[s]\np=100000,-5");
    // Only the coordinate that is out of range is held, so -5 stays. The log gives both the text
    // read and the point used.
    EXPECT_EQ(file->ValueAsPoint("s", "p", FrPoint()), FrPoint(32767, -5));
    EXPECT_TRUE(Contains(ReadLog(),
                         "s/p=100000,-5 is beyond the coordinates of a screen - using "
                         "32767,-5"));
}

TEST_F(ConfigFileLookupTest, TypedReadersUseDefinesAndDefaultsWithoutMessage) {
    LoadGlobals("[Defines]\nW=640", nullptr);
    std::unique_ptr<ConfigFile> file = Load("[s]\np=<W>,480\nd=5,6");
    // <W> is substituted before parsing, and missing keys return their defaults without adding an
    // error.
    EXPECT_EQ(file->ValueAsPoint("s", "p", FrPoint()), FrPoint(640, 480));
    EXPECT_EQ(file->ValueAsDimension("s", "d", Dimension()), Dimension(5, 6));
    EXPECT_EQ(file->ValueAsDimension("s", "none", Dimension(7, 8)), Dimension(7, 8));
    EXPECT_EQ(file->ValueAsColor("s", "none", Color(9, 9, 9)), Color(9, 9, 9));
    EXPECT_EQ(file->NumErrors(), 0);
}

TEST_F(ConfigFileLookupTest, MalformedValueMessageNamesLabelSectionAndKey) {
    // The INFO messages appear only with debug output forced on, and a malformed dimension is
    // reported as a FrPoint.
    Debug::ForceDebugOn();
    std::unique_ptr<ConfigFile> file = Load("[s]\nv=1\nc=1,2");
    file->ValueAsDimension("s", "v", Dimension());
    file->ValueAsColor("s", "c", Color());
    const std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "INFO: Config File s/v does not represent a FrPoint"));
    EXPECT_TRUE(Contains(log, "INFO: Config File s/c does not represent a Color"));
}

TEST_F(ConfigFileLookupTest, KeysAndSectionsComeFromTheOwnTableInOrder) {
    std::unique_ptr<ConfigFile> parent = Load("[b]\np=1", nullptr, "cfg/parent.cfg");
    std::unique_ptr<ConfigFile> file =
        Load("[b]\nz=1\ny=2\n[bb]\nq=1\n[frame1]\na=1\nb=2\n[frame2]\nc=1\n[b]\nw=3", parent.get());
    // Keys come only from the file's own table, in byte order, with the reopened [b] merged in.
    // Neither the parent's p nor section bb is included.
    EXPECT_EQ(file->GetKeysInSection("b"), (std::vector<std::string>{"w", "y", "z"}));
    EXPECT_TRUE(file->GetKeysInSection("none").empty());
    // The prefix is matched against combined section/key names, and one section name is given per
    // matching entry. So frame1, with two keys, appears twice, and "frame1/b" matches only its b
    // entry.
    EXPECT_EQ(file->GetSectionsThatStartWith("frame"),
              (std::vector<std::string>{"frame1", "frame1", "frame2"}));
    EXPECT_EQ(file->GetSectionsThatStartWith("frame1/b"), (std::vector<std::string>{"frame1"}));
}

TEST_F(ConfigFileLookupTest, StringsFileAnswersWithoutFallbackOrSubstitution) {
    LoadGlobals("[Defines]\nW=1\n[text]\ng=global", "[text]\nt=<W>");
    std::unique_ptr<ConfigFile> file = Load("[s]\nx=(g)");
    // g exists only in the global file's [text]. The strings file answers alone, so the reference
    // reads as 0 and the miss is logged.
    EXPECT_EQ(std::string(file->Find("s", "x")), "0");
    EXPECT_TRUE(Contains(ReadLog(), "Looking for Strings text, g"));
}

TEST_F(ConfigFileLookupTest, MissingFileIsCountedAndReportedUnlessSilent) {
    // A missing file counts one error and still answers lookups with defaults.
    ConfigFile missing("cfg/none.cfg");
    EXPECT_EQ(missing.NumErrors(), 1);
    EXPECT_EQ(missing.GetEncodingKind(), 1);
    EXPECT_EQ(std::string(missing.Value("s", "k", "d")), "d");
    std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "FILE NOT FOUND! - cfg/none.cfg"));

    // The last constructor argument, true, keeps the missing file out of the log while the error
    // is still counted.
    ConfigFile silent("cfg/quiet.cfg", false, false, false, true);
    EXPECT_EQ(silent.NumErrors(), 1);
    EXPECT_FALSE(Contains(ReadLog(), "cfg/quiet.cfg"));
}

TEST_F(ConfigFileLookupTest, GlobalFilesLoadOnlyFromPlainFilesAndSwitchSyntax) {
    // Global files load only from plain files, so no file at all, or only a .cfge twin, gives
    // null.
    EXPECT_EQ(ConfigFile::GetGlobalConfig("cfg/none.cfg"), nullptr);
    ASSERT_TRUE(TestFolders::WriteFile("cfg/twinonly.cfge", ""));
    EXPECT_EQ(ConfigFile::GetGlobalConfig("cfg/twinonly.cfg"), nullptr);

    LoadGlobals("[Defines]\nW=2", nullptr);
    std::unique_ptr<ConfigFile> file = Load("[s]\na=<W>\nb=>>W");
    EXPECT_EQ(std::string(file->Find("s", "a")), "2");
    EXPECT_EQ(std::string(file->Find("s", "b")), ">>W");

    // Once the global configs are dropped, the already-loaded file switches back: <W> stays
    // literal and >>W becomes an undefined name.
    ConfigFile::DeleteGlobalConfigs();
    EXPECT_EQ(std::string(file->Find("s", "a")), "<W>");
    EXPECT_EQ(std::string(file->Find("s", "b")), "-92573.000000");
}

TEST_F(ConfigFileLookupTest, FileGivenAsItsOwnParentHasNone) {
    struct SelfParented : ConfigFile {
        // The base receives this as its parent pointer before the object is fully built. A missing
        // key must still end at kMissing rather than searching the file again through itself.
        SelfParented() : ConfigFile("cfg/test.cfg", this) {}
    };
    ASSERT_TRUE(TestFolders::WriteFile("cfg/test.cfg", "[s]\nx=1"));
    SelfParented file;
    EXPECT_EQ(std::string(file.Find("s", "missing")), kMissing);
}

TEST(ConfigSection, BaseLoadReportsThatItWasNotOverridden) {
    // The base Load returns false and logs that it was called, so a section type that does not
    // override Load shows up in the log.
    ConfigSection section;
    EXPECT_FALSE(section.Load(nullptr, "s"));
    EXPECT_TRUE(Contains(ReadLog(), "ConfigSection::Load virtual function call"));
}

}  // namespace

// The table holds one entry per combined key "section/key", in byte order, and the last line of a
// key wins, whatever the order of the lines: keys out of order, sections opened again, and
// section and key names that join to the same combined key.
TEST_F(ConfigFileLookupTest, LastLineOfACombinedKeyWinsAndTheTableIsInByteOrder) {
    const char* const text =
        "[b]\nz=1\ny=2\n[a/b]\nk=3\n[a]\nb/k=4\nz=5\n[a-b]\nk=6\n[b]\ny=7\n[a]\nz=8\n";
    const std::vector<std::string> expected = {"a-b/k: a-b | k | 6", "a/b/k: a | b/k | 4",
                                               "a/z: a | z | 8", "b/y: b | y | 7",
                                               "b/z: b | z | 1"};
    // Both plain and scrambled storage must give the same table. a-b sorts before a/b because '-'
    // comes before '/' in byte order. [a/b] k=3 and [a] b/k=4 join to the same key a/b/k, so the
    // later line wins and keeps section a and key b/k.
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        // Removed so that each pass starts without a scrambled copy of the file.
        std::remove("cfg/order.cfge");
        std::unique_ptr<ConfigFile> file = Load(text, nullptr, "cfg/order.cfg");
        std::vector<std::string> table;
        for (const auto& [combined, entry] : file->GetEntries()) {
            table.push_back(combined + ": " + entry.section + " | " + entry.key + " | " +
                            std::string(entry.value));
        }
        EXPECT_EQ(table, expected);
    }
}

// Lookups are answered from the entries as read until the entry table is asked for; after that
// they come from the table. Both must give the same answers, and a change made after either
// writes the same file.
TEST_F(ConfigFileLookupTest, AnswersAreTheSameBeforeAndAfterTheEntryTableIsBuilt) {
    LoadGlobals("[Defines]\nW=640\n", nullptr);
    const char* const text =
        "[globals]\nvolume=80\n[frame2]\nx=<W>\n[frame1]\nb=2\na=1\n[frame1]\na=3\n"
        "[sounds]\nclick=missing.wav\n[other]\nline without equals\n";
    struct Query {
        const char* section;
        const char* key;
    };
    const std::vector<Query> queries = {{"frame1", "a"},
                                        {"frame1", "b"},
                                        {"frame2", "x"},
                                        {"frame9", "volume"},
                                        {"other", "line without equals"},
                                        {"frame1", "none"},
                                        {"", ""}};
    // Collects every answer, including defaults and whether each key is the file's own, so the two
    // runs can be compared as a whole.
    const auto answers = [&queries](ConfigFile& file) {
        std::vector<std::string> seen;
        for (const Query& q : queries) {
            seen.push_back(std::string(file.Value(q.section, q.key, "default")) + "|" +
                           (file.ValueExists(q.section, q.key) ? "own" : "-"));
        }
        for (const std::string& key : file.GetKeysInSection("frame1")) {
            seen.push_back("key " + key);
        }
        for (const std::string& section : file.GetSectionsThatStartWith("frame")) {
            seen.push_back("section " + section);
        }
        return seen;
    };
    std::unique_ptr<ConfigFile> file = Load(text, nullptr, "cfg/lazy.cfg");
    const std::vector<std::string> before = answers(*file);
    EXPECT_EQ(before[0], "3|own");
    EXPECT_EQ(before[2], "640|own");
    // volume comes from the [globals] section, so it answers the query but does not count as the
    // file's own.
    EXPECT_EQ(before[3], "80|-");
    // There are six entries: the repeated frame1 key a is a single entry holding 3, and the line
    // without an equals sign counts as one more.
    EXPECT_EQ(file->GetEntries().size(), 6u);
    // Building the table must not change any answer.
    EXPECT_EQ(answers(*file), before);

    // A change as the first use of the table, and as a later one, writes the same bytes.
    std::unique_ptr<ConfigFile> untouched = Load(text, nullptr, "cfg/first.cfg");
    // The same write is made once before any lookup and once after a full set of answers. Flush
    // must succeed both times, and the two files must hold identical bytes.
    untouched->Write("frame1", "c", 4);
    ASSERT_TRUE(untouched->Flush());
    std::unique_ptr<ConfigFile> read = Load(text, nullptr, "cfg/second.cfg");
    EXPECT_EQ(answers(*read), before);
    read->Write("frame1", "c", 4);
    ASSERT_TRUE(read->Flush());
    EXPECT_EQ(TestFolders::ReadFile("cfg/first.cfg"), TestFolders::ReadFile("cfg/second.cfg"));
    // The written key joins the existing ones, in order.
    EXPECT_EQ(untouched->GetKeysInSection("frame1"), (std::vector<std::string>{"a", "b", "c"}));
}
