/*
 * Checks that a class built on aSingleton can be reached through getSingleton from its
 * construction until its destruction, and that asking for or destroying an absent instance leaves
 * a log line. The fixture logs into a temporary folder, and the tests read that log back to
 * compare the messages in order.
 */
#include "ox3k/util/a_singleton.h"

#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ResManager : public aSingleton<ResManager> {
public:
    // The log lines name the class by this text, not by the C++ type: ResManager appears there as
    // CResManager.
    static constexpr const char* ms_ClassName = "CResManager";
    ResManager()
        : aSingleton(this)
    {
    }
    int value = 7;
};

namespace GUI {
class Server : public aSingleton<Server> {
public:
    static constexpr const char* ms_ClassName = "GUI::Server";
    Server()
        : aSingleton(this)
    {
    }
};
} // namespace GUI

class SingletonTest : public ::testing::Test {
protected:
    // m_dir is constructed before this body runs and destroyed after the destructor's body, so the
    // folder exists for as long as the log is open.
    SingletonTest() { a_log_open(m_dir / "test.log"); }
    ~SingletonTest() override { a_log_close(); }

    std::vector<std::string> logged() const
    {
        return testing_support::logMessages(m_dir / "test.log");
    }

    testing_support::TempDir m_dir;
};

TEST_F(SingletonTest, InstanceLivesFromConstructionToDestruction)
{
    EXPECT_EQ(ResManager::getSingleton(), nullptr);
    {
        ResManager manager;
        EXPECT_EQ(ResManager::getSingleton(), &manager);
        EXPECT_EQ(ResManager::getSingleton()->value, 7);
        // Each class has its own instance.
        EXPECT_EQ(GUI::Server::getSingleton(), nullptr);
    }
    EXPECT_EQ(ResManager::getSingleton(), nullptr);
    // Only the three lookups that returned null logged; the two made while manager lived added
    // nothing.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "aSingleton<class CResManager>::getSingleton: ms_Singleton (a_singleton.h, line 40)",
                            "aSingleton<class GUI::Server>::getSingleton: ms_Singleton (a_singleton.h, line 40)",
                            "aSingleton<class CResManager>::getSingleton: ms_Singleton (a_singleton.h, line 40)",
                        }));
}

TEST_F(SingletonTest, DestroyingWithoutAnInstanceIsLogged)
{
    auto first = std::make_unique<GUI::Server>();
    auto second = std::make_unique<GUI::Server>();
    EXPECT_EQ(GUI::Server::getSingleton(), second.get());
    // Whichever instance goes first clears the pointer; the other finds it already cleared.
    second.reset();
    EXPECT_TRUE(logged().empty());
    first.reset();
    EXPECT_EQ(logged(), std::vector<std::string>{
                            "aSingleton<class GUI::Server>::~aSingleton: ms_Singleton (a_singleton.h, line 38)"});
}

} // namespace
