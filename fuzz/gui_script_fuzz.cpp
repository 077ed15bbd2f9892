// Fuzzes the GUI script reader: the bytes become the file "fuzz:input.agui" (the reader takes
// its lines through the file layer, as the game's scripts do), with a few real files beside it
// to include: a self-include, a two-file loop, a chain deeper than includes may nest, a file
// that opens a section for the includer to close, one that closes the includer's section, one
// that includes itself under an ever longer name, and a fan (each of 13 files includes the next
// four times: 4^12 reads if nothing bounded them). A recording loader checks that sections are
// reported as a well-nested sequence and that a second read gives the same calls.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "ox3k/gui/gui_script_reader.h"
#include "ox3k/util/a_file_server.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::check;

struct IncludeFolder {
    fuzzing::FuzzFolder folder{"gui_script"};
    aFileServer server;

    IncludeFolder()
    {
        write("self.agui", "Window self\n{\n#include \"fuzz:self.agui\"\nText \"x y\"\n}\n");
        write("a.agui", "A\n{\n#include \"fuzz:b.agui\"\n}\n");
        write("b.agui", "B\n{\n#include \"fuzz:a.agui\"\n}\n");
        write("opens.agui", "#define OPENED \"yes\"\nInner\n{\nText $OPENED$\n");
        write("closes.agui", "Last line\n}\n");
        // With P defined (as "" say) by the input, every round names itself with one more "./".
        write("renamed.agui", "Text $P$\n#define P \"$P$./\"\n#include \"fuzz:$P$renamed.agui\"\n");
        for (int i = 0; i < 20; ++i)
            write("d" + std::to_string(i) + ".agui", "D" + std::to_string(i) + "\n{\n#include \"fuzz:d" + std::to_string(i + 1) + ".agui\"\n");
        for (int i = 0; i < 13; ++i) {
            std::string text = "F" + std::to_string(i) + "\n{\n";
            for (int k = 0; i < 12 && k < 4; ++k)
                text += "#include \"fuzz:fan" + std::to_string(i + 1) + ".agui\"\n";
            write("fan" + std::to_string(i) + ".agui", text + "}\n");
        }
        folder.assignTo(server);
    }
    void write(const std::string& name, std::string_view text) const { folder.write(name, text); }
};

class Recorder : public aScriptLoader {
public:
    std::vector<std::string> calls;

protected:
    void beginScript(const std::string& path) override
    {
        m_open.clear();
        m_next = 0;
        calls.push_back("begin " + path);
    }
    void endScript(const std::string& path) override { calls.push_back("end " + path); }
    Handle openSection(Handle parent, const std::vector<std::string>& header) override
    {
        // Skipped sections say nothing, so the parent is the innermost section still reported.
        check(parent == (m_open.empty() ? kSkip : m_open.back()));
        checkTokens(header);
        const Handle handle = header.empty() || header[0].empty() || header[0][0] == 's' ? kSkip : ++m_next;
        if (handle != kSkip)
            m_open.push_back(handle);
        calls.push_back("open " + std::to_string(parent) + join(header) + " " + std::to_string(handle));
        return handle;
    }
    void closeSection(Handle section) override
    {
        check(section != kSkip && !m_open.empty() && m_open.back() == section);
        m_open.pop_back();
        calls.push_back("close " + std::to_string(section));
    }
    void sectionLine(Handle section, const std::vector<std::string>& tokens) override
    {
        check(section != kSkip && !m_open.empty() && m_open.back() == section);
        checkTokens(tokens);
        calls.push_back("line " + std::to_string(section) + join(tokens));
    }

private:
    static void checkTokens(const std::vector<std::string>& tokens)
    {
        for (const std::string& token : tokens)
            check(token.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    static std::string join(const std::vector<std::string>& tokens)
    {
        std::string out;
        for (const std::string& token : tokens)
            out += "|" + token;
        return out;
    }
    std::vector<Handle> m_open;
    Handle m_next = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static IncludeFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!fuzzing::namesStayInFuzzFolder(text))
        return 0;
    folder.write("input.agui", text);

    Recorder reader;
    reader.load("fuzz:input.agui");
    const std::vector<std::string> first = std::move(reader.calls);
    reader.calls.clear();
    check(first.size() >= 2 && first.front() == "begin fuzz:input.agui" && first.back() == "end fuzz:input.agui");
    // A top-level read starts afresh: the same loader reading the file again, after whatever
    // the first read left open or defined, makes the same calls.
    reader.load("fuzz:input.agui");
    check(reader.calls == first);
    return 0;
}
