// ox3k_trajectory: writes a binary trajectory file from a plain-text description.
//   ox3k_trajectory <description.txt> <output file>
// The description has one statement per line; '#' starts a comment, blank lines are skipped:
//   type spline|bezier|polyline      (or the number 0, 1, 2; default spline)
//   closed 0|1                       (default 0)
//   node <x> <y> [anchor|handle]     (a control node, in order; default anchor)
// A Bezier curve lists anchor, handle, handle, anchor, ...: 3k + 1 nodes when open, 3k when
// closed. The file is written by the engine's own trajectory writer, so the tool and the game
// share one implementation of the format. Exit code 0 on success, 1 on any error (the file is
// then not written).
#include "command_line.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/platform/text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Description {
    i32 type = aTrajectory::Spline;
    bool closed = false;
    std::vector<aTrajectory::Node> nodes;
};

bool fail(const std::string& where, int line, const std::string& message)
{
    std::fprintf(stderr, "ox3k_trajectory: %s:%d: %s\n", where.c_str(), line, message.c_str());
    return false;
}

// A finite number taking the whole word, in the C locale.
bool parseNumber(const std::string& word, float& out)
{
    const char* end = nullptr;
    const double value = platform::parseDouble(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e30)
        return false;
    out = static_cast<float>(value);
    return true;
}

bool parse(const std::string& path, std::istream& in, Description& out)
{
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (const auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string word; line >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        const std::string& keyword = words[0];
        if (keyword == "type") {
            if (words.size() != 2)
                return fail(path, lineNumber, "expected: type spline|bezier|polyline");
            const std::string& v = words[1];
            if (v == "spline" || v == "0")
                out.type = aTrajectory::Spline;
            else if (v == "bezier" || v == "1")
                out.type = aTrajectory::Bezier;
            else if (v == "polyline" || v == "2")
                out.type = aTrajectory::Polyline;
            else
                return fail(path, lineNumber, "unknown type '" + v + "'");
        } else if (keyword == "closed") {
            if (words.size() != 2 || (words[1] != "0" && words[1] != "1"))
                return fail(path, lineNumber, "expected: closed 0|1");
            out.closed = words[1] == "1";
        } else if (keyword == "node") {
            if (words.size() != 3 && words.size() != 4)
                return fail(path, lineNumber, "expected: node <x> <y> [anchor|handle]");
            aTrajectory::Node node;
            if (!parseNumber(words[1], node.x) || !parseNumber(words[2], node.y))
                return fail(path, lineNumber, "node coordinates must be numbers");
            if (words.size() == 4) {
                if (words[3] == "anchor")
                    node.kind = aTrajectory::Anchor;
                else if (words[3] == "handle")
                    node.kind = aTrajectory::Handle;
                else
                    return fail(path, lineNumber, "unknown node kind '" + words[3] + "'");
            }
            out.nodes.push_back(node);
        } else {
            return fail(path, lineNumber, "unknown statement '" + keyword + "'");
        }
    }
    if (out.nodes.size() < 2)
        return fail(path, lineNumber, "a curve needs at least two nodes");
    if (out.type == aTrajectory::Bezier) {
        const std::size_t n = out.nodes.size();
        if (out.closed ? n % 3 != 0 : n % 3 != 1)
            return fail(path, lineNumber,
                out.closed ? "a closed Bezier curve has 3k nodes" : "an open Bezier curve has 3k + 1 nodes");
        for (std::size_t i = 0; i < n; ++i) {
            const bool anchor = i % 3 == 0;
            if ((out.nodes[i].kind == aTrajectory::Anchor) != anchor)
                return fail(path, lineNumber,
                    "Bezier node " + std::to_string(i) + " must be " + (anchor ? "an anchor" : "a handle"));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_trajectory", {}, {"description.txt", "output file"}, {},
        "Writes a trajectory file from a plain-text description, one statement a line ('#' starts a\n"
        "comment):\n"
        "  type spline|bezier|polyline      (or 0, 1, 2; default spline)\n"
        "  closed 0|1                       (default 0)\n"
        "  node <x> <y> [anchor|handle]     (a control node, in order; default anchor)\n"
        "A Bezier curve lists anchor, handle, handle, anchor, ...: 3k + 1 nodes when open, 3k when\n"
        "closed. The output's folder is made when missing; nothing is written when the description is bad.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        std::ifstream in(args[0]);
        if (!in) {
            ox3k_tools::cli::complain("cannot open " + args[0] + ": " + std::strerror(errno));
            return 1;
        }
        Description description;
        if (!parse(args[0], in, description))
            return 1;
        const std::vector<u8> bytes = a_trajectory_file_bytes(description.type, description.closed, description.nodes);
        if (!ox3k_tools::cli::writeFile(args[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            return 1;
        std::printf("%s: %zu nodes\n", args[1].c_str(), description.nodes.size());
        return 0;
    });
}
