// A stand-in for the application object, for tests of the engine services below the shell.
#pragma once

#include "ox3k/util/a_shell_services.h"

namespace testing_support {

// Installs itself as the shell host for its lifetime, so engine code that asks for the host gets
// the public fields below, which a test may change at any time. Destruction clears the
// registration outright instead of restoring an earlier host, so lifetimes must not overlap.
class FakeShellHost final : public aShellHost {
public:
    FakeShellHost() { a_set_shell_host(this); }
    ~FakeShellHost() { a_set_shell_host(nullptr); }
    FakeShellHost(const FakeShellHost&) = delete;
    FakeShellHost& operator=(const FakeShellHost&) = delete;

    const std::string& getName() const override { return name; }
    const platform::Rect& workArea() const override { return area; }
    void setGraphServer(aShellDisplay* graphServer) override { display = graphServer; }
    aShellDisplay* getGraphServer() const override { return display; }
    aAnim* spriteCursor(int& x, int& y) override
    {
        x = cursorX;
        y = cursorY;
        return cursor;
    }

    std::string name = "Test";
    platform::Rect area{0, 0, 1280, 1024};
    // Borrowed, like cursor: neither is deleted here.
    aShellDisplay* display = nullptr;
    aAnim* cursor = nullptr;
    int cursorX = 0, cursorY = 0;
};

} // namespace testing_support
