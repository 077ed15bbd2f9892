// The object manager: the factory, making a room's objects from its "objects.ini" (again),
// look-ups, clones, and its save record, including entries of objects the room no longer has.
#include "scene_fixture.h"
#include "spygame/scene/spy_obj_anim.h"
#include "spygame/scene/spy_obj_image.h"
#include "spygame/scene/spy_obj_manager.h"
#include "spygame/scene/spy_obj_particles.h"
#include "spygame/scene/spy_obj_video.h"

#include <cstring>
#include <filesystem>

namespace {

using Bytes = std::vector<u8>;
using game_testing::Lines;

// A record of the 26 bytes every kind writes.
struct State {
    float x = 0, y = 0, sx = 1, sy = 1;
    u32 color = 0xFFFFFFFF;
    float angle = 0;
    bool icon = false, paused = false;
};

void writeState(aByteWriter& out, const State& s)
{
    out.writeFloat(s.x);
    out.writeFloat(s.y);
    out.writeFloat(s.sx);
    out.writeFloat(s.sy);
    out.writeU32(s.color);
    out.writeFloat(s.angle);
    out.writeU8(s.icon ? 1 : 0);
    out.writeU8(s.paused ? 1 : 0);
}

// A kind of the tests' own laid out as an animation's record (frame, mode, icon flag) that
// refuses frames above 100, leaving its reader unfailed: an object that refuses its record.
class PickyObject : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    std::string GetClassName() const override { return "picky"; }
    u16 frame = 0;
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        Record record;
        u16 f = 0;
        u32 mode = 0;
        u8 flag = 0;
        if (!ReadRecord(in, record) || !in.readU16(f) || !in.readU32(mode) || !in.readU8(flag) || f > 100)
            return false;
        ApplyRecord(record);
        frame = f;
        return true;
    }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        WriteRecord(out);
        out.writeU16(frame);
        out.writeU32(1);
        out.writeU8(0);
    }
};

// A kind that answers GetClassName with another name than its key.
class MisnamedObject : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    std::string GetClassName() const override { return "other"; }
};

// A manager that also makes the tests' kinds.
class TestManager : public CSpyObjManager {
public:
    using CSpyObjManager::CSpyObjManager;
    ObjectPtr CreateObject(const std::string& classKey) const override
    {
        if (classKey == "picky")
            return std::make_shared<PickyObject>(GetServices());
        if (classKey == "misnamed")
            return std::make_shared<MisnamedObject>(GetServices());
        return CSpyObjManager::CreateObject(classKey);
    }
};

class ObjManagerTest : public game_testing::SceneTest {
protected:
    ObjManagerTest()
    {
        test.engine.files().setAssign("gamedata", dir / "gamedata" + "/");
    }

    static constexpr const char* kFolder = "gamedata:_Locations/Rooms/Hall/";
    static constexpr const char* kIni = "gamedata:_Locations/Rooms/Hall/objects.ini";

    void writeIni(const std::string& text) { write("gamedata/_Locations/Rooms/Hall/objects.ini", text); }
    void create(const std::string& text)
    {
        writeIni(text);
        manager.CreateObjects(kIni, "Hall", kFolder);
    }
    // Three anchors, a, b and c.
    void createThree() { create("[a]\nClass=object\nX=1\nY=1\n[b]\nClass=object\nX=2\nY=2\n[c]\nClass=object\nX=3\nY=3\n"); }

    Bytes save()
    {
        Bytes bytes;
        aByteWriter out(bytes);
        manager.SaveSelf(system, out);
        return bytes;
    }
    // Loads the bytes; the reader's position after the load is left in `stopped`.
    bool load(const Bytes& bytes)
    {
        aByteReader in(bytes.data(), bytes.size());
        const bool result = manager.LoadSelf(system, in);
        // Only a refused count fails the reader; the rest of a record is read through copies.
        EXPECT_EQ(in.failed(), !result);
        stopped = in.position();
        return result;
    }

    float xOf(const std::string& name) { return manager.GetObject(name)->GetPosition().x; }

    TestManager manager{services};
    SaveLoadSystem system;
    std::size_t stopped = 0;
};

TEST_F(ObjManagerTest, TheFactoryMatchesTheClassKeysExactly)
{
    for (const char* key : {"object", "image", "animation", "adv_animation", "particles", "text", "video"}) {
        const auto object = manager.CSpyObjManager::CreateObject(key);
        ASSERT_NE(object, nullptr) << key;
        EXPECT_EQ(object->GetClassName(), key);
    }
    // The text kind is an image kind.
    EXPECT_NE(dynamic_cast<CSpyObjImage*>(manager.CSpyObjManager::CreateObject("text").get()), nullptr);
    for (const char* key : {"Image", "IMAGE", "", " image", "image ", "objects", "adv-animation", "picky"})
        EXPECT_EQ(manager.CSpyObjManager::CreateObject(key), nullptr) << "'" << key << "'";
}

TEST_F(ObjManagerTest, CreateObjectsMakesOneObjectPerSectionInFileOrder)
{
    // Another threshold than the fixture's: the objects read it from the services they got.
    CSceneServices own{hub, test.graph(), test.engine.gui(), 42};
    TestManager withOwn(own);
    EXPECT_EQ(withOwn.GetKey(), "");
    logged();
    writeIni("[door]\nClass=object\nX=10\nY=20\n"
             "[Lamp]\nClass=Image\nX=0\nY=0\n"
             "[nothing]\nX=0\nY=0\n"
             "[anchor]\nClass=object\nX=-5\nY=7\nAlphaClick=3\n"
             "[shy]\nClass=misnamed\nX=1\nY=1\n");
    withOwn.CreateObjects(kIni, "Hall", kFolder);
    EXPECT_EQ(withOwn.GetKey(), "SpyObjManager : Hall");
    const Lines expected = {
        "CSpyObjManager::CreateObjects(). Not find class 'Image' for object 'Lamp'",
        "aOptionsFile. Cannot find key \"Class\" in current section!",
        "CSpyObjManager::CreateObjects(). Not find class '' for object 'nothing'",
        "Warning, class 'misnamed' return difference names in methods GetClassStaticName() and GetClassName().",
    };
    EXPECT_EQ(logged(), expected);
    ASSERT_EQ(withOwn.GetCount(), 3u);
    const char* names[] = {"door", "anchor", "shy"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& object = withOwn.GetObjects()[i];
        EXPECT_EQ(object->GetName(), names[i]);
        EXPECT_EQ(object->GetGroup(), "Hall");
        EXPECT_EQ(object->GetFolder(), kFolder);
    }
    // The misnamed object stays, as made.
    EXPECT_EQ(withOwn.GetObjects()[2]->GetClassName(), "other");
    EXPECT_FLOAT_EQ(withOwn.GetObjects()[1]->GetInitialPosition().x, -5);
    EXPECT_EQ(withOwn.GetObjects()[0]->GetAlphaClick(), 42);
    EXPECT_EQ(withOwn.GetObjects()[1]->GetAlphaClick(), 3);
}

TEST_F(ObjManagerTest, AMissingFileGivesNoObjectsAndNoMessage)
{
    createThree();
    logged();
    manager.CreateObjects("gamedata:_Locations/Rooms/Cellar/objects.ini", "Cellar", "gamedata:_Locations/Rooms/Cellar/");
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetKey(), "SpyObjManager : Cellar");
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(ObjManagerTest, CreatingTheObjectsAgainReplacesTheOldSet)
{
    createThree();
    const auto old = manager.GetObject("b");
    // The room's data changed between two builds of its objects.
    create("[b]\nClass=object\nX=20\nY=2\n[a]\nClass=object\nX=10\nY=1\n");
    ASSERT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(manager.GetObjects()[0]->GetName(), "b");
    EXPECT_NE(manager.GetObject("b"), old);
    EXPECT_FLOAT_EQ(manager.GetObject("b")->GetInitialPosition().x, 20);
    EXPECT_FLOAT_EQ(manager.GetObject("a")->GetInitialPosition().x, 10);
    logged();
    EXPECT_FALSE(manager.HasObject("c"));
    EXPECT_EQ(logged(), Lines{});
    // The old object lives on only in the hands of who kept it.
    EXPECT_EQ(old.use_count(), 1);
}

TEST_F(ObjManagerTest, ClearEmptiesTheManagerAndKeepsItsKey)
{
    createThree();
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetKey(), "SpyObjManager : Hall");
    logged();
    EXPECT_FALSE(manager.HasObject("a"));
    EXPECT_EQ(manager.GetObject("a"), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::GetObject(). Cannot find object: a"});
}

TEST_F(ObjManagerTest, LookUpsMatchWholeNamesAndOnlyGetObjectLogsAMiss)
{
    createThree();
    logged();
    EXPECT_EQ(manager.GetObject("b")->GetName(), "b");
    EXPECT_TRUE(manager.HasObject("c"));
    for (const char* name : {"B", "b ", "", "bb"})
        EXPECT_FALSE(manager.HasObject(name)) << name;
    EXPECT_EQ(logged(), Lines{});
    EXPECT_EQ(manager.GetObject("B"), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::GetObject(). Cannot find object: B"});
}

TEST_F(ObjManagerTest, ACloneCopiesTheSourceAndTakesTheGivenInitialValues)
{
    create("[lamp]\nClass=object\nX=4\nY=5\nColor=80102030\nZoomX=2\n");
    const auto source = manager.GetObject("lamp");
    source->Reset();
    source->SetPosition({40, 50});

    const struct {
        const char* name;
        std::optional<aVector2> position;
        std::optional<u32> color;
        aVector2 initialPosition;
        u32 initialColor;
    } cases[] = {
        {"lamp_1", std::nullopt, std::nullopt, {4, 5}, 0x80102030u},
        {"lamp_2", aVector2{7, 8}, std::nullopt, {7, 8}, 0x80102030u},
        {"lamp_3", std::nullopt, 0xFF00FF00u, {4, 5}, 0xFF00FF00u},
        {"lamp_4", aVector2{-1, 0}, 0u, {-1, 0}, 0u},
    };
    for (const auto& c : cases) {
        const auto clone = manager.CloneObject("lamp", c.name, c.position, c.color);
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone, source);
        EXPECT_EQ(clone->GetName(), c.name);
        EXPECT_EQ(clone->GetClassName(), "object");
        EXPECT_FLOAT_EQ(clone->GetInitialPosition().x, c.initialPosition.x) << c.name;
        EXPECT_FLOAT_EQ(clone->GetInitialPosition().y, c.initialPosition.y) << c.name;
        EXPECT_EQ(clone->GetInitialColor(), c.initialColor) << c.name;
        EXPECT_FLOAT_EQ(clone->GetInitialScale().x, 2) << c.name;
        // The current state is the source's until the clone's next reset.
        EXPECT_FLOAT_EQ(clone->GetPosition().x, 40) << c.name;
        EXPECT_EQ(clone->GetColor(), 0x80102030u) << c.name;
        EXPECT_EQ(manager.GetObjects().back(), clone);
        EXPECT_EQ(manager.GetObject(c.name), clone);
    }
    EXPECT_EQ(manager.GetCount(), 5u);
    // A clone under its source's name is appended, but the look-up finds the first.
    const auto twin = manager.CloneObject("lamp", "lamp");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(manager.GetCount(), 6u);
    EXPECT_EQ(manager.GetObject("lamp"), source);

    logged();
    EXPECT_EQ(manager.CloneObject("candle", "candle_1", aVector2{1, 1}, 0u), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::GetObject(). Cannot find object: candle"});
    EXPECT_EQ(manager.GetCount(), 6u);
}

TEST_F(ObjManagerTest, AManagerWithNoObjectsSavesAndLoadsOnlyTheCount)
{
    EXPECT_EQ(save(), (Bytes{0, 0, 0, 0}));
    createThree();
    const Bytes bytes = {0, 0, 0, 0, 'a', 0};
    EXPECT_TRUE(load(bytes));
    EXPECT_EQ(stopped, 4u);
}

TEST_F(ObjManagerTest, TheRecordIsTheCountThenEachNameAndRecord)
{
    createThree();
    for (const auto& object : manager.GetObjects())
        object->Reset();
    manager.GetObject("b")->SetPosition({-3.5f, 9});
    manager.GetObject("c")->SetPaused(true);
    Bytes expected;
    aByteWriter out(expected);
    out.writeU32(3);
    out.writeString("a");
    writeState(out, State{1, 1});
    out.writeString("b");
    writeState(out, State{-3.5f, 9});
    out.writeString("c");
    writeState(out, State{3, 3, 1, 1, 0xFFFFFFFF, 0, false, true});
    EXPECT_EQ(save(), expected);

    // Back into the same objects, made again from the data.
    createThree();
    EXPECT_TRUE(load(expected));
    EXPECT_EQ(stopped, expected.size());
    EXPECT_FLOAT_EQ(xOf("b"), -3.5f);
    EXPECT_FLOAT_EQ(manager.GetObject("b")->GetPosition().y, 9);
    EXPECT_TRUE(manager.GetObject("c")->IsPaused());
    EXPECT_FALSE(manager.GetObject("a")->IsPaused());
}

TEST_F(ObjManagerTest, TheRecordGoesThroughTheSaveContainerUnderTheRoomsKey)
{
    createThree();
    for (const auto& object : manager.GetObjects())
        object->Reset();
    manager.GetObject("c")->SetAngle(1.25f);
    const std::string path = dir / "hall.save";
    system.BeginSave(path, 4735);
    system.SaveEntity(manager);
    ASSERT_TRUE(system.Finish());

    createThree();
    ASSERT_TRUE(system.BeginLoad(path, 4735));
    logged();
    EXPECT_TRUE(system.LoadEntity(manager));
    EXPECT_TRUE(system.Finish());
    EXPECT_FLOAT_EQ(manager.GetObject("c")->GetAngle(), 1.25f);
    EXPECT_FLOAT_EQ(xOf("b"), 2);
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(ObjManagerTest, ACloneUnderAnotherObjectsNameGetsItsOwnStateBack)
{
    createThree();
    const auto twin = manager.CloneObject("b", "b");
    manager.GetObject("b")->SetPosition({100, 0});
    twin->SetPosition({200, 0});
    const Bytes bytes = save();

    // The room builds its objects and clones again in the same order, then loads.
    createThree();
    const auto again = manager.CloneObject("b", "b");
    EXPECT_TRUE(load(bytes));
    EXPECT_FLOAT_EQ(xOf("b"), 100);
    EXPECT_FLOAT_EQ(again->GetPosition().x, 200);

    // Without the clone, its entry is skipped and the first keeps its own state.
    createThree();
    EXPECT_TRUE(load(bytes));
    EXPECT_FLOAT_EQ(xOf("b"), 100);
    EXPECT_EQ(stopped, bytes.size());
}

// The extras each kind writes after the 26 bytes, as saved by a room whose data had the object.
struct Extras {
    const char* kind;
    Bytes bytes;
};

Bytes textExtras(const std::u16string& text)
{
    Bytes bytes;
    aByteWriter out(bytes);
    for (const char16_t unit : text)
        out.writeU16(unit);
    out.writeU16(0);
    out.writeFloat(120);
    out.writeFloat(32);
    out.writeU32(0xFF203040);
    return bytes;
}

const std::vector<Extras>& kindExtras()
{
    static const std::vector<Extras> extras = {
        {"object, image, particles, video", {}},
        {"animation without icon", {3, 0, 1, 0, 0, 0, 0}},
        {"animation with icon", {3, 0, 1, 0, 0, 0, 1, 7, 0, 5, 0, 0, 0}},
        // Frame 97 reads as the held name "a" and its 0 where a shorter record would end.
        {"animation at frame 97", {97, 0, 1, 0, 0, 0, 0}},
        {"adv_animation without icon", {1, 0, 9, 0, 0, 0, 0}},
        {"adv_animation with icon", {0, 1, 9, 0, 0, 0, 1, 1, 1, 2, 0, 0, 0}},
        {"text", textExtras(u"Hi \u00e9")},
        {"text, empty", textExtras(u"")},
        {"text starting with a held name", textExtras(u"a")},
    };
    return extras;
}

// A save of a, the object "gone" with the extras, then b (or the gone object last).
Bytes saveWithGone(const Bytes& extras, bool goneLast)
{
    Bytes bytes;
    aByteWriter out(bytes);
    out.writeU32(3);
    out.writeString("a");
    writeState(out, State{11, 0, 2, 2});
    if (goneLast) {
        out.writeString("b");
        writeState(out, State{22, 0, 1, 1, 0x10203040});
    }
    out.writeString("gone");
    State gone{99, 99, 5, 5, 0, 3, true, true};
    writeState(out, gone);
    out.writeBytes(extras.data(), extras.size());
    if (!goneLast) {
        out.writeString("b");
        writeState(out, State{22, 0, 1, 1, 0x10203040});
    }
    return bytes;
}

TEST_F(ObjManagerTest, AnObjectNoLongerInTheDataIsSkippedWhateverItsKind)
{
    for (const Extras& kind : kindExtras()) {
        for (const bool goneLast : {false, true}) {
            SCOPED_TRACE(std::string(kind.kind) + (goneLast ? ", last" : ", between"));
            createThree();
            logged();
            const Bytes bytes = saveWithGone(kind.bytes, goneLast);
            EXPECT_TRUE(load(bytes));
            EXPECT_EQ(stopped, bytes.size());
            EXPECT_FLOAT_EQ(xOf("a"), 11);
            EXPECT_FLOAT_EQ(manager.GetObject("a")->GetScale().x, 2);
            EXPECT_FLOAT_EQ(xOf("b"), 22);
            EXPECT_EQ(manager.GetObject("b")->GetColor(), 0x10203040u);
            EXPECT_EQ(logged(), Lines{});
        }
    }
}

TEST_F(ObjManagerTest, AnObjectThatRefusesItsRecordKeepsItsStateAndTheRestLoads)
{
    create("[a]\nClass=object\nX=1\nY=1\n[p]\nClass=picky\nX=0\nY=0\n[b]\nClass=object\nX=2\nY=2\n");
    manager.GetObject("p")->SetPosition({5, 5});
    Bytes bytes;
    aByteWriter out(bytes);
    out.writeU32(3);
    out.writeString("a");
    writeState(out, State{11});
    out.writeString("p");
    writeState(out, State{77});
    out.writeU16(500);  // refused
    out.writeU32(1);
    out.writeU8(0);
    out.writeString("b");
    writeState(out, State{22});
    logged();
    EXPECT_TRUE(load(bytes));
    EXPECT_EQ(stopped, bytes.size());
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::LoadSelf(). Object 'p' cannot be read from the save and keeps its state"});
    EXPECT_FLOAT_EQ(xOf("p"), 5);
    EXPECT_FLOAT_EQ(xOf("a"), 11);
    EXPECT_FLOAT_EQ(xOf("b"), 22);
}

TEST_F(ObjManagerTest, WhenTheNextEntryCannotBeFoundTheRestKeepsItsState)
{
    createThree();
    for (const auto& object : manager.GetObjects())
        object->Reset();
    // Two objects in a row that the room no longer has: after the first nothing names a held
    // object, so its end cannot be told.
    Bytes bytes;
    aByteWriter out(bytes);
    out.writeU32(4);
    out.writeString("a");
    writeState(out, State{11});
    out.writeString("old1");
    writeState(out, State{});
    out.writeString("old2");
    writeState(out, State{});
    out.writeString("b");
    writeState(out, State{22});
    logged();
    EXPECT_TRUE(load(bytes));
    EXPECT_EQ(logged(),
        Lines{"CSpyObjManager::LoadSelf(). Cannot find the end of object 'old1': the rest of the objects cannot be read"});
    EXPECT_FLOAT_EQ(xOf("a"), 11);
    EXPECT_FLOAT_EQ(xOf("b"), 2);
    EXPECT_LT(stopped, bytes.size());
}

TEST_F(ObjManagerTest, BrokenRecordsReadNothingPastTheirEnd)
{
    createThree();
    for (const auto& object : manager.GetObjects())
        object->Reset();
    Bytes whole;
    aByteWriter out(whole);
    out.writeU32(2);
    out.writeString("a");
    writeState(out, State{11});
    out.writeString("b");
    writeState(out, State{22});

    // More entries than the bytes can hold: refused, nothing read.
    Bytes tooMany = whole;
    tooMany[0] = 3;
    EXPECT_FALSE(load(tooMany));
    EXPECT_FLOAT_EQ(xOf("a"), 1);

    // The last record cut short: b refuses it, keeps its state, and its end is not there.
    const Bytes cut(whole.begin(), whole.end() - 1);
    logged();
    EXPECT_TRUE(load(cut));
    EXPECT_FLOAT_EQ(xOf("a"), 11);
    EXPECT_FLOAT_EQ(xOf("b"), 2);
    EXPECT_EQ(logged(), (Lines{"CSpyObjManager::LoadSelf(). Object 'b' cannot be read from the save and keeps its state",
                            "CSpyObjManager::LoadSelf(). Cannot find the end of object 'b': the rest of the objects cannot be read"}));

    // A name without its end.
    Bytes unnamed;
    aByteWriter named(unnamed);
    named.writeU32(1);
    writeState(named, State{33});
    named.writeU8(1);
    std::replace(unnamed.begin() + 4, unnamed.end(), u8{0}, u8{1});
    EXPECT_TRUE(load(unnamed));
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::LoadSelf(). Object 1 of 1 has no name: the rest of the objects cannot be read"});
    EXPECT_EQ(stopped, 4u);
}

} // namespace
