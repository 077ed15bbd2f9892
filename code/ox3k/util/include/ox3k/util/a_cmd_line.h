// aCmdLine: the application's command line split into arguments, Windows style: words are
// separated by blanks and tabs, and a pair of double quotes makes one argument of everything
// between them, blanks included.
//
// The engine's util library sits below the application shell, so the command line is handed in
// as text: the game passes its application's getCommandLine(), or null when there is none.
// Main thread only.
#pragma once

#include <array>
#include <string>

class aCmdLine {
public:
    // The most arguments kept, argv[0] included; the rest of a longer command line is ignored.
    static constexpr int kMaxArgs = 64;

    // Copies and splits the command line. Null stands for a missing application object: the
    // line "aCmdLine. Error, aApplication object not created!" is logged and only argv[0] is
    // kept.
    explicit aCmdLine(const char* commandLine);
    // The arguments point into the object's own copy of the text, so it is neither copied nor
    // moved.
    aCmdLine(const aCmdLine&) = delete;
    aCmdLine& operator=(const aCmdLine&) = delete;

    // The number of arguments, argv[0] included: 1 to kMaxArgs.
    int getArgc() const { return m_argc; }
    // The argument at index 0 .. getArgc() - 1, or null outside that range. argv[0] is always
    // the text "invalid": the command line holds no program name.
    const char* getArgv(int index) const { return index >= 0 && index < m_argc ? m_argv[index] : nullptr; }

private:
    void split();

    std::string m_text;
    std::array<const char*, kMaxArgs> m_argv{};
    int m_argc = 1;
};
