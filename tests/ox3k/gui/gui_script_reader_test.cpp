#include "ox3k/gui/gui_script_reader.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "zip_writer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Writes down every call the reader makes. A header whose first token is "skip" is ignored;
// every other section gets the next handle, 1 upwards.
class ScriptRecorder : public aScriptLoader {
public:
    Lines events;

protected:
    void beginScript(const std::string& path) override { events.push_back("begin " + path); }
    void endScript(const std::string& path) override { events.push_back("end " + path); }
    Handle openSection(Handle parent, const std::vector<std::string>& header) override
    {
        const Handle handle = !header.empty() && header[0] == "skip" ? kSkip : ++m_next;
        events.push_back("open " + std::to_string(parent) + " " + show(header) + " -> " + std::to_string(handle));
        return handle;
    }
    void closeSection(Handle section) override { events.push_back("close " + std::to_string(section)); }
    void sectionLine(Handle section, const std::vector<std::string>& tokens) override
    {
        events.push_back("line " + std::to_string(section) + " " + show(tokens));
    }

private:
    static std::string show(const std::vector<std::string>& tokens)
    {
        std::string out;
        for (const std::string& token : tokens)
            out += "[" + token + "]";
        return out;
    }
    Handle m_next = 0;
};

// Scripts in a temporary folder reached through the alias "gs:", with the log read back.
class ScriptReaderTest : public ::testing::Test {
protected:
    ScriptReaderTest()
    {
        a_log_open(m_dir / "test.log");
        std::filesystem::create_directories(m_dir / "gs");
        m_files.setAssign("gs", m_dir.path() + "/gs/");
    }
    ~ScriptReaderTest() override
    {
        file_closeArchives();
        a_log_close();
    }
    // Writes gs:<name> and returns its alias name.
    std::string file(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir / ("gs/" + name)).parent_path());
        testing_support::writeFile(m_dir / ("gs/" + name), text);
        return "gs:" + name;
    }
    // The calls made reading one top-level file (without begin and end).
    Lines read(const std::string& text)
    {
        ScriptRecorder reader;
        reader.parseFile(file("main.agui", text), true);
        return reader.events;
    }
    // The messages logged since the last call.
    Lines logged()
    {
        return testing_support::newLogMessages(m_dir / "test.log", m_seen);
    }
    static std::string error(const std::string& path, int line)
    {
        return "Error in script \"" + path + "\", line " + std::to_string(line);
    }

    TempDir m_dir;
    aFileServer m_files;
    std::size_t m_seen = 0;
};

struct Case {
    const char* what;
    std::string text;
    Lines events;
    Lines errorLines = {};  // lines of gs:main.agui logged as errors
};

class ScriptCases : public ScriptReaderTest {
public:
    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            EXPECT_EQ(read(c.text), c.events) << c.what;
            Lines errors;
            for (const std::string& line : c.errorLines)
                errors.push_back(error("gs:main.agui", std::stoi(line)));
            EXPECT_EQ(logged(), errors) << c.what;
        }
    }
};

TEST_F(ScriptCases, EachOrdinaryLineWaitsForTheNextToSayWhatItIs)
{
    check({
        {"header, body, close", "Window w\n{\nVisible 1\nAlpha 0.5\n}\n",
            {"open 0 [Window][w] -> 1", "line 1 [Visible][1]", "line 1 [Alpha][0.5]", "close 1"}},
        {"an empty section has no body line", "Window w\n{\n}\n", {"open 0 [Window][w] -> 1", "close 1"}},
        {"a body line followed by '{' heads a nested section",
            "Window w\n{\nVisible 1\nButton b\n{\nText x\n}\nAlpha 1\n}\n",
            {"open 0 [Window][w] -> 1", "line 1 [Visible][1]", "open 1 [Button][b] -> 2", "line 2 [Text][x]", "close 2",
                "line 1 [Alpha][1]", "close 1"}},
        {"two headers in a row at the top level: only the second opens", "First\nSecond\n{\n}\n",
            {"open 0 [Second] -> 1", "close 1"}},
        {"a header and its brace on one line are an ordinary line", "Window w {\nVisible 1\n}\n", {}, {"3"}},
        {"the brace line may carry blanks and tabs", "Window w\n \t{ \t\n\tVisible 1\n  }\t\n",
            {"open 0 [Window][w] -> 1", "line 1 [Visible][1]", "close 1"}},
        {"ordinary lines outside sections are dropped", "stray line\nWindow w\n{\n}\nafter\n",
            {"open 0 [Window][w] -> 1", "close 1"}},
        {"a comment starts its line and leaves the waiting line alone", "Window w\n  ; a note\n{\nText a ; b\n}\n",
            {"open 0 [Window][w] -> 1", "line 1 [Text][a][;][b]", "close 1"}},
        {"a brace followed by a comment is ordinary text", "Window w\n{ ; open\n}\n", {}, {"3"}},
        {"lines of blanks are skipped", "Window w\n \t \n{\n}\n", {"open 0 [Window][w] -> 1", "close 1"}},
        {"CR and LF both end lines", "Window w\r\n{\r\nVisible 1\r}\r", {"open 0 [Window][w] -> 1", "line 1 [Visible][1]", "close 1"}},
        {"at the end of the file the waiting line is dropped and sections stay open", "Window w\n{\nVisible 1",
            {"open 0 [Window][w] -> 1"}},
        {"'{' with nothing waiting is an error", "{\nWindow w\n{\n}\n", {"open 0 [Window][w] -> 1", "close 1"}, {"1"}},
        {"'}' with nothing open is an error that keeps the waiting line", "Window w\n}\n{\n}\n",
            {"open 0 [Window][w] -> 1", "close 1"}, {"2"}},
    });
}

TEST_F(ScriptCases, SkippedSectionsHideEverythingInside)
{
    check({
        {"a skipped section's body and nested sections are never reported",
            "skip s\n{\nText a\nWindow inner\n{\nText b\nWindow deeper\n{\n}\n}\nText c\n}\nWindow w\n{\nText d\n}\n",
            {"open 0 [skip][s] -> 0", "open 0 [Window][w] -> 1", "line 1 [Text][d]", "close 1"}},
        {"a skipped section nested in an open one",
            "Window w\n{\nText a\nskip s\n{\nText b\n}\nText c\n}\n",
            {"open 0 [Window][w] -> 1", "line 1 [Text][a]", "open 1 [skip][s] -> 0", "line 1 [Text][c]", "close 1"}},
        {"the line before '}' of a skipped section is dropped, not given to the parent",
            "Window w\n{\nskip s\n{\nText b\n}\n}\n",
            {"open 0 [Window][w] -> 1", "open 1 [skip][s] -> 0", "close 1"}},
        {"parents are the innermost open section",
            "A\n{\nB\n{\nC\n{\n}\n}\nD\n{\n}\n}\n",
            {"open 0 [A] -> 1", "open 1 [B] -> 2", "open 2 [C] -> 3", "close 3", "close 2", "open 1 [D] -> 4", "close 4",
                "close 1"}},
    });
}

TEST_F(ScriptCases, Macros)
{
    check({
        {"a value splits into tokens, or stays one token between quotes",
            "#define NAME \"a b\"\nW\n{\nText $NAME$\nText \"$NAME$\"\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][a][b]", "line 1 [Text][a b]", "close 1"}},
        {"an undefined reference stays as written", "W\n{\nText $X$ and $\n}\n", {"open 0 [W] -> 1", "line 1 [Text][$X$][and][$]", "close 1"}},
        {"in $X$Y$ with only Y defined, the second and third dollars enclose Y",
            "#define Y \"y\"\nW\n{\nText $X$Y$\n}\n", {"open 0 [W] -> 1", "line 1 [Text][$Xy]", "close 1"}},
        {"in $X$Y$ with only X defined, X is replaced and Y$ is left",
            "#define X \"x\"\nW\n{\nText $X$Y$\n}\n", {"open 0 [W] -> 1", "line 1 [Text][xY$]", "close 1"}},
        {"a value is not expanded again", "#define A \"$B$\"\n#define B \"b\"\nW\n{\nText $A$$B$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][$B$b]", "close 1"}},
        {"names are case-sensitive", "#define Name \"v\"\nW\n{\nText $Name$ $NAME$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][v][$NAME$]", "close 1"}},
        {"a redefinition replaces the value", "#define N \"1\"\n#define N \"2\"\nW\n{\nText $N$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][2]", "close 1"}},
        {"the value runs from the first quote after the name to the last of the line",
            "#define\tQ\tx \"a \"b\" c\" tail\nW\n{\nText $Q$\n}\n", {"open 0 [W] -> 1", "line 1 [Text][a][b][c]", "close 1"}},
        {"an empty value", "#define E \"\"\nW\n{\nText a$E$b\n}\n", {"open 0 [W] -> 1", "line 1 [Text][ab]", "close 1"}},
        {"the character right after the keyword is passed over", "#defineXN \"v\"\nW\n{\nText $N$ $XN$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][v][$XN$]", "close 1"}},
        {"expansion comes first: a macro may make a brace, a comment or a definition",
            "#define O \"{\"\n#define C \"}\"\n#define S \";\"\n#define D \"#define\"\nW\n$O$\n$S$ Text hidden\n$D$ V \"v\"\nText $V$\n$C$\n",
            {"open 0 [W] -> 1", "line 1 [Text][v]", "close 1"}},
        {"a name not followed by a blank is an error and defines nothing", "#define N\nW\n{\nText $N$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][$N$]", "close 1"}, {"1"}},
        {"a definition without a name is an error", "#define \t \nW\n{\n}\n", {"open 0 [W] -> 1", "close 1"}, {"1"}},
        {"without a value the name is still defined, as empty", "#define N \"1\"\n#define N x\nW\n{\nText a$N$b\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][ab]", "close 1"}, {"2"}},
        {"a single quote is no value", "#define N \"x\nW\n{\nText a$N$b\n}\n", {"open 0 [W] -> 1", "line 1 [Text][ab]", "close 1"},
            {"1"}},
        {"a definition does not disturb the waiting line", "W\n#define N \"v\"\n{\nText $N$\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][v]", "close 1"}},
    });
}

TEST_F(ScriptCases, QuotedTokens)
{
    check({
        {"blanks inside quotes are kept", "W\n{\nText \"a  b\" c\n}\n", {"open 0 [W] -> 1", "line 1 [Text][a  b][c]", "close 1"}},
        {"tabs separate like blanks", "W\n{\nText\t\ta \tb\t\n}\n", {"open 0 [W] -> 1", "line 1 [Text][a][b]", "close 1"}},
        {"a token after a closing quote starts at once", "W\n{\n\"a b\"c\n}\n", {"open 0 [W] -> 1", "line 1 [a b][c]", "close 1"}},
        {"a quote inside a token is ordinary", "W\n{\na\"b c\"\n}\n", {"open 0 [W] -> 1", "line 1 [a\"b][c\"]", "close 1"}},
        {"an empty quoted token", "W\n{\nText \"\" x\n}\n", {"open 0 [W] -> 1", "line 1 [Text][][x]", "close 1"}},
        {"an unclosed quote drops the rest of the line", "W\n{\nText a \"b c\n}\n", {"open 0 [W] -> 1", "line 1 [Text][a]", "close 1"}},
        {"a line of one unclosed quote has no tokens", "W\n{\n\"abc\n}\n", {"open 0 [W] -> 1", "line 1 ", "close 1"}},
        {"quoted header tokens", "Window \"my window\"\n{\n}\n", {"open 0 [Window][my window] -> 1", "close 1"}},
    });
}

TEST_F(ScriptReaderTest, LoadReportsBeginAndEndAndStartsAfresh)
{
    const std::string path = file("a.agui", "#define M \"m\"\nW\n{\nText $M$\nNested\n{\n");
    ScriptRecorder reader;
    reader.load(path);
    EXPECT_EQ(reader.events, (Lines{"begin gs:a.agui", "open 0 [W] -> 1", "line 1 [Text][m]", "open 1 [Nested] -> 2", "end gs:a.agui"}));
    // The sections left open at the end are said once, where the outermost opened.
    EXPECT_EQ(logged(), Lines{error("gs:a.agui", 3) + ": the section opened here is not closed by the end of \"gs:a.agui\""});

    // The next top-level read forgets the open sections, the waiting line and the macros.
    reader.events.clear();
    reader.load(file("b.agui", "}\nText $M$\n{\n}\n"));
    EXPECT_EQ(reader.events, (Lines{"begin gs:b.agui", "open 0 [Text][$M$] -> 3", "close 3", "end gs:b.agui"}));
    EXPECT_EQ(logged(), Lines{error("gs:b.agui", 1)});

    // A missing file reads as empty, after the file layer's line.
    reader.events.clear();
    reader.load("gs:missing.agui");
    EXPECT_EQ(reader.events, (Lines{"begin gs:missing.agui", "end gs:missing.agui"}));
    EXPECT_EQ(logged(), Lines{"file_readFullAndMalloc. Error open file: gs:missing.agui"});
}

TEST_F(ScriptCases, IncludedFilesShareTheSectionsTheWaitingLineAndTheMacros)
{
    file("body.agui", "Text a\nAlpha 1\n}\n");
    file("opens.agui", "Inner\n{\nText i\n");
    file("header.agui", "; only a header\nFromInclude\n");
    file("macros.agui", "#define V \"from include\"\n");
    file("Dialogs/Main.agui", "Text archived\n");
    check({
        {"'}' in an included file closes the including file's section",
            "W\n{\n#include \"gs:body.agui\"\nAfter\n{\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][a]", "line 1 [Alpha][1]", "close 1", "open 0 [After] -> 2", "close 2"}},
        {"a section opened in an included file is closed by the including file",
            "W\n{\n#include \"gs:opens.agui\"\n}\nText w\n}\n",
            {"open 0 [W] -> 1", "open 1 [Inner] -> 2", "line 2 [Text][i]", "close 2", "line 1 [Text][w]", "close 1"}},
        {"the waiting line crosses the include in both directions",
            "W\n{\nText before\n#include \"gs:header.agui\"\n{\n}\n}\n",
            {"open 0 [W] -> 1", "line 1 [Text][before]", "open 1 [FromInclude] -> 2", "close 2", "close 1"}},
        {"macros defined in an included file stay defined",
            "#include \"gs:macros.agui\"\nW\n{\nText \"$V$\"\n}\n", {"open 0 [W] -> 1", "line 1 [Text][from include]", "close 1"}},
        {"the path is between the first and the last quote; blanks before the keyword are allowed",
            "W\n{\n \t#include  \"gs:body.agui\" \n", {"open 0 [W] -> 1", "line 1 [Text][a]", "line 1 [Alpha][1]", "close 1"}},
        {"an include without a pair of quotes is an error", "W\n{\n#include gs:body.agui\n#include \"gs:body.agui\n}\n",
            {"open 0 [W] -> 1", "close 1"}, {"3", "4"}},
        {"alias names match without case",
            "W\n{\n#include \"GS:Dialogs/Main.agui\"\n}\n", {"open 0 [W] -> 1", "line 1 [Text][archived]", "close 1"}},
    });
}

TEST_F(ScriptReaderTest, ErrorsInIncludedFilesNameThem)
{
    file("errors.agui", "}\n#define\n");
    ScriptRecorder reader;
    reader.parseFile(file("main.agui", "#include \"gs:errors.agui\"\n}\n"), true);
    EXPECT_EQ(reader.events, Lines{});
    EXPECT_EQ(logged(), (Lines{error("gs:errors.agui", 1), error("gs:errors.agui", 2), error("gs:main.agui", 2)}));
}

TEST_F(ScriptReaderTest, IncludedFromAnArchive)
{
    ox3k_tools::writeZip(m_dir / "gs/Dialogs.zip", {{"Panel.agui", "Text zipped\n}\n"}});
    ScriptRecorder reader;
    reader.parseFile(file("main.agui", "W\n{\n#include \"gs:Dialogs/Panel.agui\"\n"), true);
    EXPECT_EQ(reader.events, (Lines{"open 0 [W] -> 1", "line 1 [Text][zipped]", "close 1"}));
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(ScriptReaderTest, IncludeLoopsAreErrorsAndSkipped)
{
    // A file including itself: the include line is an error, reading goes on after it.
    const std::string self = file("self.agui", "W\n{\nText a\n#include \"gs:self.agui\"\nText b\n}\n");
    ScriptRecorder one;
    one.parseFile(self, true);
    EXPECT_EQ(one.events, (Lines{"open 0 [W] -> 1", "line 1 [Text][a]", "line 1 [Text][b]", "close 1"}));
    EXPECT_EQ(logged(), Lines{error(self, 4)});

    // Round a loop of two: a reads b, whose include of a is skipped.
    const std::string a = file("a.agui", "A\n{\n#include \"gs:b.agui\"\n}\n");
    file("b.agui", "B\n{\n#include \"gs:a.agui\"\n}\n");
    ScriptRecorder two;
    two.parseFile(a, true);
    EXPECT_EQ(two.events, (Lines{"open 0 [A] -> 1", "open 1 [B] -> 2", "close 2", "close 1"}));
    EXPECT_EQ(logged(), Lines{error("gs:b.agui", 3)});

    // The same file twice in a row is no loop.
    file("leaf.agui", "Text leaf\n");
    ScriptRecorder twice;
    twice.parseFile(file("twice.agui", "W\n{\n#include \"gs:leaf.agui\"\n#include \"gs:leaf.agui\"\n}\n"), true);
    EXPECT_EQ(twice.events, (Lines{"open 0 [W] -> 1", "line 1 [Text][leaf]", "line 1 [Text][leaf]", "close 1"}));
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(ScriptReaderTest, IncludesNestAtMostSixteenDeep)
{
    // f0 includes f1, which includes f2, ... up to f19; each opens a section and leaves it open.
    const int files = 20;
    for (int i = 0; i < files; ++i) {
        std::string text = "N" + std::to_string(i) + "\n{\n";
        if (i + 1 < files)
            text += "#include \"gs:f" + std::to_string(i + 1) + ".agui\"\n";
        file("f" + std::to_string(i) + ".agui", text);
    }
    ScriptRecorder reader;
    reader.parseFile("gs:f0.agui", true);
    Lines expected;
    for (int i = 0; i <= aScriptLoader::kMaxIncludeDepth; ++i)
        expected.push_back("open " + std::to_string(i) + " [N" + std::to_string(i) + "] -> " + std::to_string(i + 1));
    EXPECT_EQ(reader.events, expected);
    EXPECT_EQ(logged(), Lines{error("gs:f16.agui", 3)});

    // One file reached by ever new names (each round adds "./" to the path) is stopped by the
    // depth limit alone.
    file("loop.agui", "Text x\n#define P \"$P$./\"\n#include \"$P$loop.agui\"\n");
    ScriptRecorder renamed;
    renamed.parseFile(file("top.agui", "#define P \"gs:\"\nW\n{\n#include \"gs:loop.agui\"\n}\n"), true);
    Lines texts(aScriptLoader::kMaxIncludeDepth, "line 1 [Text][x]");
    texts.insert(texts.begin(), "open 0 [W] -> 1");
    texts.push_back("close 1");
    EXPECT_EQ(renamed.events, texts);
    std::string deepest = "gs:";
    for (int i = 1; i < aScriptLoader::kMaxIncludeDepth; ++i)
        deepest += "./";
    EXPECT_EQ(logged(), Lines{error(deepest + "loop.agui", 3)});
}

TEST_F(ScriptReaderTest, SectionsNestAtMostSixtyFourDeepAndTheRestIsSkippedOnce)
{
    // A hundred thousand levels: the stack of every walk over such a tree would overflow.
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "W\n{\n";
    text += "line inside\n";
    for (int i = 0; i < depth; ++i)
        text += "}\n";
    text += "After\n{\n}\n";  // the braces still pair up: a section after the deep one opens
    const Lines events = read(text);
    std::size_t opened = 0, closed = 0;
    for (const std::string& event : events) {
        opened += event.rfind("open ", 0) == 0;
        closed += event.rfind("close ", 0) == 0;
    }
    EXPECT_EQ(opened, aScriptLoader::kMaxSectionDepth + 1);
    EXPECT_EQ(closed, aScriptLoader::kMaxSectionDepth + 1);
    EXPECT_EQ(events.back(), "close " + std::to_string(aScriptLoader::kMaxSectionDepth + 1));
    EXPECT_EQ(logged(), Lines{error("gs:main.agui", 2 * static_cast<int>(aScriptLoader::kMaxSectionDepth) + 2)});
}

TEST_F(ScriptReaderTest, AScriptInWhichNoSectionOpensIsSaid)
{
    for (const char* text : {"", "just a line\nand another\n", "Header\n{ not alone\n"}) {
        SCOPED_TRACE(text);
        ScriptRecorder reader;
        reader.load(file("main.agui", text));
        EXPECT_EQ(logged(), Lines{"Error in script \"gs:main.agui\": no section opens in it"});
    }
    ScriptRecorder reader;
    reader.load(file("main.agui", "Header\n{\n}\n"));
    EXPECT_TRUE(logged().empty());
}

// Forty definitions, each of two references to the one before: 2^40 bytes in one line if
// nothing stopped it. A line that would expand past the bound is refused; a refused definition
// leaves its name undefined, so the doubling starts again from a short text and stops again.
TEST_F(ScriptReaderTest, ALineExpandsToAtMostFourKilobytes)
{
    std::string text = "#define D0 \"0123456789abcdef\"\n";
    for (int i = 1; i < 40; ++i)
        text += "#define D" + std::to_string(i) + " \"$D" + std::to_string(i - 1) + "$$D" + std::to_string(i - 1) + "$\"\n";
    text += "W\n{\nText $D39$\nText $D7$\n}\n";
    ASSERT_LT(text.size(), 1024u);
    std::string d7;
    for (int i = 0; i < 128; ++i)
        d7 += "0123456789abcdef";
    ScriptRecorder reader;
    reader.load(file("main.agui", text));
    EXPECT_EQ(reader.events, (Lines{"begin gs:main.agui", "open 0 [W] -> 1", "line 1 [Text][$D38$$D38$]",
                                 "line 1 [Text][" + d7 + "]", "close 1", "end gs:main.agui"}));
    // D8 is 4096 bytes between its quotes; D18, D28 and D38 double "$D8$" and the like again.
    Lines errors;
    for (int line : {9, 19, 29, 39})
        errors.push_back(error("gs:main.agui", line) + ": its macros expand past 4096 bytes");
    EXPECT_EQ(logged(), errors);
}

TEST_F(ScriptReaderTest, AScriptDefinesAtMostAThousandAndTwentyFourMacros)
{
    std::string text;
    for (std::size_t i = 0; i <= aScriptLoader::kMaxMacros; ++i)
        text += "#define M" + std::to_string(i) + " \"" + std::to_string(i) + "\"\n";
    text += "#define M0 \"again\"\nW\n{\nText $M0$ $M1023$ $M1024$\n}\n";
    EXPECT_EQ(read(text), (Lines{"open 0 [W] -> 1", "line 1 [Text][again][1023][$M1024$]", "close 1"}));
    EXPECT_EQ(logged(), Lines{error("gs:main.agui", 1025) + ": more than 1024 macros"});
}

// A fan of includes: each of 13 files opens a section and includes the next four times, so
// reading it whole would read 4^12 files. A script reads at most kMaxScriptFiles of them: the
// read ends at the include that would pass the bound, said once, and the sections it leaves
// open are said too.
TEST_F(ScriptReaderTest, AScriptReadsAtMostTwoHundredAndFiftySixFiles)
{
    const int levels = 13;
    for (int i = 0; i < levels; ++i) {
        std::string text = "F" + std::to_string(i) + "\n{\n";
        for (int k = 0; i + 1 < levels && k < 4; ++k)
            text += "#include \"gs:fan" + std::to_string(i + 1) + ".agui\"\n";
        file("fan" + std::to_string(i) + ".agui", text + "}\n");
    }
    ScriptRecorder reader;
    reader.load("gs:fan0.agui");
    std::size_t opened = 0;
    for (const std::string& event : reader.events)
        opened += event.rfind("open ", 0) == 0;
    EXPECT_EQ(opened, aScriptLoader::kMaxScriptFiles);
    EXPECT_EQ(reader.events.back(), "end gs:fan0.agui");
    // Depth first: fan0 to fan12 are 13 files, and fan11's second include of fan12 is the 257th.
    EXPECT_EQ(logged(), (Lines{error("gs:fan11.agui", 4)
                                      + ": the script reads more than 256 files; the rest of it is not read",
                            error("gs:fan0.agui", 2) + ": the section opened here is not closed by the end of \"gs:fan0.agui\""}));
}

// The bytes a script reads, its includes and what its macros add counted in, end at
// kMaxScriptBytes: a file larger than what is left is refused unread (a sparse file states its
// size and takes no room), and a line whose expansion passes it ends the read.
TEST_F(ScriptReaderTest, AScriptReadsAtMostFourMebibytes)
{
    const std::string big = file("big.agui", "");
    std::filesystem::resize_file(std::filesystem::path(m_dir / "gs/big.agui"), aScriptLoader::kMaxScriptBytes);
    const std::string mainText = "W\n{\n#include \"gs:big.agui\"\nText after\n}\n";
    ScriptRecorder one;
    one.load(file("main.agui", mainText));
    EXPECT_EQ(one.events, (Lines{"begin gs:main.agui", "open 0 [W] -> 1", "end gs:main.agui"}));
    EXPECT_EQ(logged(), (Lines{"file_readFullAndMalloc. File too large: gs:big.agui (4194304 bytes, limit "
                                  + std::to_string(aScriptLoader::kMaxScriptBytes - mainText.size()) + ")",
                            "file_readFullAndMalloc. Error open file: gs:big.agui",
                            error("gs:main.agui", 3) + ": the script's files hold more than 4194304 bytes; the rest of it is not read",
                            error("gs:main.agui", 2) + ": the section opened here is not closed by the end of \"gs:main.agui\""}));

    // A value of 4000 bytes (its definition adds 3988), then lines of one reference each: every
    // line adds 3997 bytes.
    std::string text = "#define A \"" + std::string(1000, 'v') + "\"\n#define V \"$A$$A$$A$$A$\"\nW\n{\n";
    for (int i = 0; i < 1100; ++i)
        text += "$V$\n";
    text += "}\n";
    ScriptRecorder two;
    two.load(file("expands.agui", text));
    const u64 fits = (aScriptLoader::kMaxScriptBytes - text.size() - 3988) / 3997;
    EXPECT_EQ(two.events.size(), fits + 2);  // begin, open, the body lines but the last that fits, end
    EXPECT_EQ(logged(), (Lines{error("gs:expands.agui", static_cast<int>(5 + fits)) + ": the script passes 4194304 bytes with its "
                                                                                     "macros expanded; the rest of it is not read",
                            error("gs:expands.agui", 4) + ": the section opened here is not closed by the end of \"gs:expands.agui\""}));
}

// A file cut short leaves its section open; every file included after it goes inside that
// section. At the end of the read that is said once, where the section opened.
TEST_F(ScriptReaderTest, ASectionLeftOpenIsSaidWhereItOpened)
{
    file("cut.agui", "Window cut\n{\nText x\n");
    file("after.agui", "Window after\n{\n}\n");
    ScriptRecorder reader;
    reader.load(file("main.agui", "#include \"gs:cut.agui\"\n#include \"gs:after.agui\"\n"));
    EXPECT_EQ(reader.events, (Lines{"begin gs:main.agui", "open 0 [Window][cut] -> 1", "line 1 [Text][x]",
                                 "open 1 [Window][after] -> 2", "close 2", "end gs:main.agui"}));
    EXPECT_EQ(logged(), Lines{error("gs:cut.agui", 2) + ": the section opened here is not closed by the end of \"gs:main.agui\""});
}

} // namespace
