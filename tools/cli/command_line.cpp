/*
 * Turns a tool's argv into checked arguments, runs the tool's body on them and maps the outcome to
 * an exit code and messages on stderr. run() looks for help first, then parse() checks the line
 * against the Syntax and builds an Arguments, whose number lookups can still throw BadArgument
 * from inside the body; both kinds of refusal end in the same handler. The file helpers instead
 * complain and return false. Messages take their prefix from g_tool, so one sent before run()
 * carries the default name.
 */
#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

namespace ox3k_tools::cli {
namespace {

// The tool whose messages these are (one per process, set by run()).
std::string g_tool = "ox3k";

std::string usageLine(const Syntax& syntax)
{
    std::string line = "usage: " + syntax.tool;
    for (const Option& option : syntax.options)
        line += " [" + option.name + " " + option.value + "]";
    for (const std::string& name : syntax.required)
        line += " <" + name + ">";
    for (const std::string& name : syntax.optional)
        line += " [" + name + "]";
    return line;
}

// An argument as the usage line shows it: "<folder>", "[frames]".
std::string shownName(const Syntax& syntax, std::size_t i)
{
    // Positions run through the required names first: with two required and one optional, i = 2
    // shows optional[0].
    return i < syntax.required.size() ? "<" + syntax.required[i] + ">" : "[" + syntax.optional.at(i - syntax.required.size()) + "]";
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// "-" alone (a file by convention) and negative numbers are not options, so a number out of
// range is named as such rather than as an unknown option.
bool looksLikeOption(const std::string& arg)
{
    // Only the character after the dash decides: "-32" and "-3x" are positional, "-b" and "--bits"
    // are options.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

// A whole decimal number taking the whole text (as strtol reads it) within low..high.
std::optional<int> parseNumber(const std::string& text, int low, int high)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale value would refuse a good
    // number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An unmoved end means no digits ("abc"), and a leftover character means trailing text
    // ("12x"). The range is tested on the long, before the cast to int could cut it.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

BadArgument badNumber(const std::string& what, const std::string& text, int low, int high)
{
    return BadArgument(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high)
        + ", not '" + text + "'");
}

Arguments parse(const Syntax& syntax, const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is dropped; a later one is an ordinary positional argument.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(arg)) {
            positional.push_back(arg);
            continue;
        }
        const auto option = std::find_if(syntax.options.begin(), syntax.options.end(),
            [&arg](const Option& known) { return known.name == arg; });
        if (option == syntax.options.end())
            throw BadArgument("unknown option '" + arg + "'");
        if (i + 1 == args.size())
            throw BadArgument(arg + " needs a value: " + arg + " " + option->value);
        // The next argument is taken as the value whatever it looks like, even "--" or another
        // option's name.
        options.emplace_back(arg, args[++i]);
    }
    // The count given is also the index of the first one missing: two given out of three required
    // names required[2].
    if (positional.size() < syntax.required.size())
        throw BadArgument("missing <" + syntax.required[positional.size()] + ">");
    if (positional.size() > syntax.required.size() + syntax.optional.size())
        throw BadArgument("unexpected argument '" + positional[syntax.required.size() + syntax.optional.size()] + "'");
    // Only positional arguments are checked here; an option's value may be empty.
    for (std::size_t i = 0; i < positional.size(); ++i)
        if (positional[i].empty())
            throw BadArgument(shownName(syntax, i) + " is empty");
    return Arguments(syntax, std::move(positional), std::move(options));
}

std::string reason(int error) { return std::generic_category().message(error); }

} // namespace

// Holds a reference to syntax, not a copy, so the Syntax must outlive this object.
Arguments::Arguments(const Syntax& syntax, std::vector<std::string> positional,
    std::vector<std::pair<std::string, std::string>> options)
    : m_syntax(syntax)
    , m_positional(std::move(positional))
    , m_options(std::move(options))
{
}

std::optional<std::string> Arguments::option(std::string_view name) const
{
    // Searched from the back so the last one wins: "--bits 2 --bits 4" gives 4.
    for (auto it = m_options.rbegin(); it != m_options.rend(); ++it)
        if (it->first == name)
            return it->second;
    return std::nullopt;
}

int Arguments::number(std::size_t i, int low, int high) const
{
    // An index beyond the arguments given throws std::out_of_range, which run() reports without
    // the usage, so check size() before asking for an optional one.
    const std::string& text = (*this)[i];
    if (const auto value = parseNumber(text, low, high))
        return *value;
    throw badNumber(shownName(m_syntax, i), text, low, high);
}

std::optional<int> Arguments::optionNumber(std::string_view name, int low, int high) const
{
    const auto text = option(name);
    if (!text)
        return std::nullopt;
    if (const auto value = parseNumber(*text, low, high))
        return value;
    throw badNumber(std::string(name), *text, low, high);
}

int run(const Syntax& syntax, int argc, char** argv, const std::function<int(const Arguments&)>& body)
{
    g_tool = syntax.tool;
    std::vector<std::string> args;
    if (argc > 1)
        args.assign(argv + 1, argv + argc);
    // Help wins over everything else on the line, as long as it is an option.
    const auto end = std::find(args.begin(), args.end(), "--");
    // This runs before parse(), so help is found even in the place of an option's value, as in
    // "--bits --help".
    if (std::find_if(args.begin(), end, isHelp) != end) {
        std::printf("%s\n%s", usageLine(syntax).c_str(), syntax.about.c_str());
        // Flushing here lets a failed write to stdout show in the exit code.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        return body(parse(syntax, args));
    } catch (const BadArgument& fault) {
        // This handler has to stay ahead of the one for std::exception, a base of BadArgument, or
        // the usage would not be printed.
        complain(fault.what());
        std::fprintf(stderr, "%s\nTry '%s --help' for more.\n", usageLine(syntax).c_str(), syntax.tool.c_str());
    } catch (const std::exception& fault) {
        complain(fault.what());
    }
    return 1;
}

void complain(const std::string& message) { std::fprintf(stderr, "%s: %s\n", g_tool.c_str(), message.c_str()); }

bool makeFolder(const std::filesystem::path& folder)
{
    // A bare file name such as "v.ogv" has an empty parent path, meaning the working folder.
    if (folder.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Catches a path that exists but is no folder when create_directories reported no error. If
    // is_directory itself fails, its own error is kept.
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        complain("cannot create the folder " + folder.string() + ": " + error.message());
        return false;
    }
    return true;
}

bool writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path folder = path.parent_path();
    if (!makeFolder(folder))
        return false;
    // A name of this run's own, hidden and beside the output so the rename stays in one file
    // system; "x" fails rather than reuse a file that happens to have the name.
    std::random_device seed;
    std::mt19937 random(seed());
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    int error = 0;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        // The suffix takes 13 characters and the terminator: "room.zip" may become
        // ".room.zip.0012ab34.tmp".
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temporary = folder / ("." + path.filename().string() + suffix);
        file = std::fopen(temporary.c_str(), "wbx");
        // Saved at once, as later calls may change errno; it matters only when the open failed.
        error = errno;
        // Only a name already taken is worth another try with a new number.
        if (!file && error != EEXIST)
            break;
    }
    if (!file) {
        complain("cannot write " + path.string() + ": " + reason(error));
        return false;
    }
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    error = errno;
    // Buffered bytes may reach the disk only at the close, so it can fail after a good fwrite. The
    // file is closed either way, and an earlier write error keeps its reason.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    // The output's place is touched only once the whole file is written and closed.
    std::error_code renameError;
    if (written)
        std::filesystem::rename(temporary, path, renameError);
    if (!written || renameError) {
        // A separate error code keeps the clean-up from replacing the rename's reason in the
        // message.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        complain("cannot write " + path.string() + ": " + (written ? renameError.message() : reason(error)));
        return false;
    }
    return true;
}

} // namespace ox3k_tools::cli
