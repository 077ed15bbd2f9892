/*
 * Checks that pause and resume calls nest: registered objects are called on the outermost pause
 * and on the resume that balances it, while a counter per id tracks the depth in between. Both
 * recorders write into one shared vector, so the order between objects is tested along with the
 * number of calls.
 */
#include "ox3k/app/a_pause.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Recorder final : aPausable {
    Recorder(std::string n, std::vector<std::string>* c)
        : name(std::move(n))
        , calls(c)
    {
    }
    std::string name;
    std::vector<std::string>* calls;
    void pause() override { calls->push_back(name + " pause"); }
    void resume() override { calls->push_back(name + " resume"); }
};

TEST(PauseRegistry, PausesNestAndResumesBalance)
{
    std::vector<std::string> calls;
    Recorder a("a", &calls);
    Recorder b("b", &calls);
    const int ia = a_pause_register(&a);
    // A null registration has nobody to call but still gets an id and a counter, which reads 2
    // after the two pauses below.
    const int counting = a_pause_register(nullptr);
    const int ib = a_pause_register(&b);

    a_pause_registered(false);  // nothing to undo: nothing happens
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a_pause_counter(ia), 0);

    a_pause_registered(true);
    a_pause_registered(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a pause", "b pause"}));  // in order, once
    EXPECT_EQ(a_pause_counter(counting), 2);

    a_pause_registered(false);
    EXPECT_EQ(calls.size(), 2u);
    a_pause_registered(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a pause", "b pause", "a resume", "b resume"}));
    // One resume too many: the counter stays at 0 instead of going negative.
    a_pause_registered(false);
    EXPECT_EQ(a_pause_counter(ib), 0);

    for (int id : {ia, counting, ib})
        a_pause_unregister(id);
    a_pause_registered(true);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(a_pause_counter(ia), 0);
    a_pause_registered(false);
}

} // namespace
