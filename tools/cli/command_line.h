// The command line of a data tool and the files it writes.
//
// Every tool behaves the same way towards its user: --help (or -h) prints the usage on stdout
// and exits 0 without touching anything; a bad command line is named on stderr with the usage
// and exits 1 before anything is written; a folder or file that cannot be made is named with
// the system's reason and exits 1; an output file is written beside its place under a
// temporary name and renamed over it, so a failed run never leaves a part of it behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox3k_tools::cli {

// An option that takes a value, as in "--bits N".
struct Option {
    std::string name;   // "--bits"
    std::string value;  // "N", shown in the usage
};

// What a tool accepts, for parsing and for the usage line "usage: <tool> [--bits N] <input>
// <output> [frames]".
struct Syntax {
    std::string tool;                   // the program's name, the prefix of its messages
    std::vector<Option> options;
    std::vector<std::string> required;  // positional arguments, in order ("folder")
    std::vector<std::string> optional;  // positional arguments that may follow them ("frames")
    std::string about;                  // what --help prints below the usage line
};

// A command line the tool refuses; what() names the argument at fault.
class BadArgument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parsed command line.
class Arguments {
public:
    Arguments(const Syntax& syntax, std::vector<std::string> positional,
        std::vector<std::pair<std::string, std::string>> options);

    // The positional arguments, required ones first; never empty strings.
    std::size_t size() const { return m_positional.size(); }
    const std::string& operator[](std::size_t i) const { return m_positional.at(i); }

    // The value of an option (the last one given when repeated), if it was given.
    std::optional<std::string> option(std::string_view name) const;

    // Positional argument i as a whole number within low..high; BadArgument naming it otherwise.
    int number(std::size_t i, int low, int high) const;
    // The option's value as a whole number within low..high, if it was given.
    std::optional<int> optionNumber(std::string_view name, int low, int high) const;

private:
    const Syntax& m_syntax;
    std::vector<std::string> m_positional;
    std::vector<std::pair<std::string, std::string>> m_options;
};

// Parses the command line and runs the tool's body on it, returning the exit code for main():
// 0 after --help (the usage and the about text on stdout; the body does not run); 1 after a
// bad command line or a BadArgument thrown by the body (the fault and the usage on stderr), or
// after any other exception (its message on stderr); otherwise what the body returns.
// Options may come anywhere among the positional arguments; "--" ends them, and an argument
// starting with '-' is an option unless it is "-" alone or a negative number.
int run(const Syntax& syntax, int argc, char** argv, const std::function<int(const Arguments&)>& body);

// "<tool>: <message>" on stderr, the tool being the one run() was given.
void complain(const std::string& message);

// Makes the folder and every missing level above it (nothing to do for an empty path). On
// failure complains naming the folder and the system's reason, and returns false.
bool makeFolder(const std::filesystem::path& folder);

// Writes bytes to path, making its folder first: into a new file of a hidden, unique name in
// that folder, then renamed over path. On failure the temporary file is removed, path is as it
// was, and the complaint names path and the system's reason.
bool writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace ox3k_tools::cli
