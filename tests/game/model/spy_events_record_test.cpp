// The events manager's record: its golden bytes, the fired flags restored by index when the file
// holds another number of events than the save, the current event's index, and records cut
// short or counting more flags than they hold.
#include "spy_events_fixture.h"

namespace {

using Bytes = std::vector<u8>;
using events_testing::Names;
using events_testing::SpyEventsFixture;

// The helpers turn the manager's state into values that compare directly: the record's bytes, one
// '0' or '1' per event in file order, and an index for the current event.
class SpyEventsRecordTest : public SpyEventsFixture {
protected:
    // count events E0, E1, ... that are always ready.
    void readEvents(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "[EventBase]\nEventName=E" + std::to_string(i) + "\n";
        read(text);
    }
    Bytes saved()
    {
        SaveLoadSystem system;
        Bytes bytes;
        aByteWriter out(bytes);
        manager.SaveSelf(system, out);
        return bytes;
    }
    // LoadSelf must succeed and also consume the whole record, so bytes left over count as a
    // failure just as a refused record does.
    bool load(const Bytes& bytes)
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        return manager.LoadSelf(system, in) && in.remaining() == 0;
    }
    std::string flags()
    {
        std::string text;
        for (const auto& event : manager.GetEvents())
            text += event->IsFired() ? '1' : '0';
        return text;
    }
    // -1 is no current event, while -2 is a current event that the manager's list does not hold,
    // so a stale pointer cannot pass for none.
    int currentIndex()
    {
        const auto& events = manager.GetEvents();
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].get() == manager.GetCurrentEvent())
                return static_cast<int>(i);
        return manager.GetCurrentEvent() ? -2 : -1;
    }
    // Fires the events whose flag is '1', then makes the one at current (or none) current.
    void setState(const std::string& fired, int current)
    {
        manager.ResetEvents();
        // The string may be shorter than the event list, the rest staying unfired ("" fires none),
        // but not longer, since its index goes straight into GetEvents().
        for (std::size_t i = 0; i < fired.size(); ++i)
            if (fired[i] == '1')
                manager.GetEvents()[i]->SetFired();
        if (current < 0)
            return;
        // A record of no flags: the record's own way to a current event.
        Bytes record;
        aByteWriter write(record);
        // A count of 0 leaves the flags set above as they are, so only the index takes effect. The
        // count differs from the events held, and logged() below drops the line this puts in the
        // log.
        write.writeI32(0);
        write.writeI32(current);
        ASSERT_TRUE(load(record));
        logged();
    }
};

TEST_F(SpyEventsRecordTest, GoldenBytes)
{
    EXPECT_EQ(saved(), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "no events, none current";

    readEvents(3);
    EXPECT_EQ(saved(), (Bytes{3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    manager.GetEvents()[0]->SetFired();
    manager.GetEvents()[2]->SetFired();
    ASSERT_EQ(next(), "E1");
    // Count 3, flags 1, 0, 1, then index 1: next() made E1 current without firing it, so its flag
    // is still 0. Both numbers take four bytes, lowest byte first.
    EXPECT_EQ(saved(), (Bytes{3, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0}));

    std::vector<u8> one;
    aByteWriter out(one);
    SaveLoadSystem system;
    manager.GetEvents()[0]->SaveSelf(system, out);
    EXPECT_EQ(one, (Bytes{1})) << "an event's own record: its fired flag";
}

TEST_F(SpyEventsRecordTest, SavedAndLoadedIntoTheSameEvents)
{
    readEvents(5);
    setState("10110", 3);
    const Bytes bytes = saved();
    // Flags and current event are cleared first, so the values compared below can only come from
    // the record.
    manager.ResetEvents();
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(flags(), "10110");
    EXPECT_EQ(currentIndex(), 3);
    EXPECT_EQ(saved(), bytes);
    EXPECT_EQ(count(logged(), "difference"), 0);
}

TEST_F(SpyEventsRecordTest, FlagsAreRestoredByIndexAsFarAsBothGo)
{
    readEvents(12);
    setState("101101110011", 4);
    const Bytes twelve = saved();

    struct Case {
        int events;
        // The flags before the load, and after it.
        std::string before, after;
        int current;
    };
    // With 10 events the last two saved flags are dropped. With 14, events 12 and 13 keep what
    // they had, "11" or "00", while below 12 a saved 0 also clears a flag that was set.
    const std::vector<Case> cases = {
        {10, "0000000000", "1011011100", 4},
        {14, "00000000000011", "10110111001111", 4},
        {14, "11111111111100", "10110111001100", 4},
        {12, "010101010101", "101101110011", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        readEvents(c.events);
        setState(c.before, -1);
        // With a negative index setState returns before emptying the log, so it is emptied here
        // and the count below covers this load alone.
        logged();
        ASSERT_TRUE(load(twelve));
        EXPECT_EQ(flags(), c.after);
        EXPECT_EQ(currentIndex(), c.current);
        EXPECT_EQ(count(logged(), "CSpyEventsManager::LoadSelf(). Saved events difference!"), c.events == 12 ? 0 : 1);
    }

    // Saved with the current event at 11: past the end of a file of 10.
    readEvents(12);
    setState("000000000001", 11);
    const Bytes last = saved();
    readEvents(10);
    ASSERT_TRUE(load(last));
    EXPECT_EQ(currentIndex(), -1);
}

TEST_F(SpyEventsRecordTest, AnIndexOfNoEventLeavesNoCurrentEvent)
{
    readEvents(10);
    const auto record = [](i32 index) {
        Bytes bytes;
        aByteWriter out(bytes);
        out.writeI32(10);
        for (int i = 0; i < 10; ++i)
            out.writeU8(i == 3 ? 1 : 0);
        out.writeI32(index);
        return bytes;
    };
    // For ten events 9 is the last valid index and 10 the first past the end.
    const std::vector<std::pair<i32, int>> cases = {{-1, -1}, {10, -1}, {11, -1}, {-2, -1}, {0x7FFFFFFF, -1}, {9, 9}, {0, 0}};
    for (const auto& [index, current] : cases) {
        SCOPED_TRACE(index);
        // Event 5 is current before each load, so a result of -1 shows that the load itself
        // cleared it.
        setState("", 5);
        ASSERT_EQ(currentIndex(), 5);
        ASSERT_TRUE(load(record(index)));
        EXPECT_EQ(currentIndex(), current);
        EXPECT_EQ(flags(), "0001000000");
    }
}

TEST_F(SpyEventsRecordTest, ARecordThatDoesNotReadWholeChangesNothing)
{
    readEvents(3);
    setState("010", 1);
    const Bytes before = saved();
    // In turn: nothing, three bytes of the count, two flags of three, an index one byte short, and
    // counts of 0x7FFFFFFF and -1. The flags given differ from "010", so any applied before the
    // failure would show in saved().
    const std::vector<Bytes> records = {
        {},
        {3, 0, 0},
        {3, 0, 0, 0, 1, 1},
        {3, 0, 0, 0, 1, 1, 1, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 1, 1, 0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1, 0, 0, 0, 0},
    };
    for (const Bytes& record : records) {
        SCOPED_TRACE(record.size());
        SaveLoadSystem system;
        aByteReader in(record.data(), record.size());
        EXPECT_FALSE(manager.LoadSelf(system, in));
        EXPECT_EQ(saved(), before);
    }
    EXPECT_EQ(count(logged(), "difference"), 0);
}

// Through the save container, as the investigation saves its events.
TEST_F(SpyEventsRecordTest, TheInvestigationSavesItsEventsUnderTheirKey)
{
    readEvents(2);
    setState("10", 0);
    const std::string path = dir / "events.sav";
    SaveLoadSystem system;
    system.BeginSave(path, 4735);
    system.SaveEntity(manager);
    ASSERT_TRUE(system.Finish());

    // Reading the text again makes new events, none fired and none current, so the state checked
    // below must come from the save.
    readEvents(2);
    ASSERT_TRUE(system.BeginLoad(path, 4735));
    EXPECT_TRUE(system.LoadEntity(manager));
    EXPECT_TRUE(system.Finish());
    EXPECT_EQ(manager.GetKey(), "SpyEventsManager : Case");
    EXPECT_EQ(flags(), "10");
    EXPECT_EQ(currentIndex(), 0);
}

} // namespace
