// aSingleton<T>: one global instance of a service class T, reached through
// aSingleton<T>::getSingleton(). The instance is owned elsewhere (the GUI server by the engine
// object, aEngine::gui); the singleton only points at it while it lives, and only the owner's
// accessor asks for it (tools/check_layering.sh keeps it so).
//
// A service derives from aSingleton of itself, hands `this` to the base in its constructor and
// names itself for the log in a static member:
//
//     class CResManager : public aSingleton<CResManager> {
//     public:
//         static constexpr const char* ms_ClassName = "CResManager";
//         CResManager() : aSingleton(this) {}
//     };
//
// The name is spelled out because C++ has no portable readable type name; give it as the code
// writes it, namespace included ("GUI::Server"). It appears only in the log lines of a missing
// instance. Main thread only.
#pragma once

#include "ox3k/util/a_log.h"

#include <concepts>
#include <string>

template <typename T>
class aSingleton {
public:
    // The current instance, or null: then "aSingleton<class NAME>::getSingleton: ms_Singleton"
    // with the header's place is logged. Callers must cope with null.
    static T* getSingleton()
    {
        if (!ms_Singleton)
            logMissing(">::getSingleton", kGetLine);
        return ms_Singleton;
    }

    aSingleton(const aSingleton&) = delete;
    aSingleton& operator=(const aSingleton&) = delete;

protected:
    // Makes the object being constructed the current instance (a later one replaces it).
    explicit aSingleton(T* self) { ms_Singleton = self; }
    // Clears the current instance, whichever it is; logs
    // "aSingleton<class NAME>::~aSingleton: ms_Singleton" when there was none.
    ~aSingleton()
    {
        if (!ms_Singleton)
            logMissing(">::~aSingleton", kDestructorLine);
        ms_Singleton = nullptr;
    }

    static inline T* ms_Singleton = nullptr;

private:
    // The log lines name these fixed places of the accessors, whatever this file's layout is.
    static constexpr unsigned kDestructorLine = 38;
    static constexpr unsigned kGetLine = 40;

    static void logMissing(const char* accessorSuffix, unsigned line)
    {
        static_assert(requires { { T::ms_ClassName } -> std::convertible_to<const char*>; },
            "a singleton class names itself in static constexpr const char* ms_ClassName");
        const std::string accessor = std::string("aSingleton<class ") + T::ms_ClassName + accessorSuffix;
        a_log("%s: %s %s", accessor.c_str(), "ms_Singleton", a_source_location(__FILE__, line));
    }
};
