// Every record type written and read back, with its defaults and with values that differ from them.
#include <gtest/gtest.h>

#include "platform/nrbf/serializer.h"
#include "support/round_trip.h"
#include "save/path_follower_save_data.h"
#include "save/save_file.h"
#include "save/sky_light_save.h"

using namespace tarvex;

namespace {

using test::roundTrip;

// If changed equalled the defaults, a reader that ignored the stream and returned a fresh T would
// pass the last check, so the middle check demands a difference. T needs kClassName and
// operator==.
template <class T>
void expectRoundTrip(const T& defaults, const T& changed) {
    EXPECT_EQ(roundTrip(defaults), defaults) << T::kClassName;
    EXPECT_FALSE(changed == defaults) << T::kClassName << ": the changed value must differ";
    EXPECT_EQ(roundTrip(changed), changed) << T::kClassName;
}

// Holds two list states that must stay apart: objCombines is filled while checkInv is null, and
// null must not come back as an empty list.
GameObjSaveData changedGameObj() {
    GameObjSaveData g;
    g.leftActive = true;
    g.leftAction = Receiver::Trigger5;
    g.leftIcon = ActionIcon::Custom;
    g.rightAsLeft = true;
    g.rightAction = Receiver::Use;
    g.rightIcon = ActionIcon::PickUp;
    g.objNum = 117;
    g.combineAction = Receiver::ExitTrigger;
    g.yesIcon = ActionIcon::None;
    g.noIcon = ActionIcon::Talk;
    g.showResidualMsg = false;
    g.objCombines = std::vector<int>{3, 4, 5};
    g.checkInvMode = InvMode::DontHaveAll;
    g.checkInv = std::nullopt;
    g.minDistance = 2.5f;
    g.multiNarrator = std::nullopt;
    g.outOfRangeAction = Receiver::Talk;
    g.inRange = true;
    return g;
}

SaveObjData changedObject() {
    SaveObjData o;
    o.index = 12;
    // Needs more than 32 bits, so a stamp cut to a four-byte integer would not survive.
    o.indexID = 0x123456789abLL;
    o.isActive = false;
    o.stringLabel.emplace("Gong 3");
    o.saveScale = false;
    o.position = {1, -2, 3.5f};
    o.rotation = {0, 0.7071f, 0, 0.7071f};
    o.scale = {1, 1, 2};
    // A null entry sits beside a real one; it must come back as null, not as a default record.
    o.saveCustomData = RecordArray<SaveCustomData>{{SaveCustomData{false, "x", 2, 1.5f}, std::nullopt}};
    TransformData t;
    t.isActive = false;
    t.position = {4, 5, 6};
    o.transforms = RecordArray<TransformData>{{t}};
    RigidbodyData rb;
    rb.mass = 3;
    rb.useGravity = true;
    rb.velocity = {0, -9.8f, 0};
    o.rigidbodies = RecordArray<RigidbodyData>{{rb}};
    PlayerFPSData p;
    p.cameraAngle = -30;
    p.isCrouching = true;
    p.factorY = 0.5f;
    o.playerFPSData = RecordArray<PlayerFPSData>{{p}};
    NPC_PFSaveData npc;
    npc.isNavigating = true;
    npc.targetwaypoint = 4;
    npc.resetOnDisable = false;
    o.npc_PFSaveData = RecordArray<NPC_PFSaveData>{{npc}};
    CameraPositionSaveData c;
    c.reached = true;
    c.lerpCurrent = 0.25f;
    c.startRot = {0, 0, 0, 1};
    o.cameraPositionSaveData = RecordArray<CameraPositionSaveData>{{c}};
    TriggerActionBaseSaveData ta;
    ta.isEnabled = true;
    ta.runTimes = 2;
    // The null stands between two equal records, so a reader that dropped or shifted it would
    // change the length or the order.
    o.triggerActionBaseSaveData = RecordArray<TriggerActionBaseSaveData>{{ta, std::nullopt, ta}};
    o.gameObjSaveData = RecordArray<GameObjSaveData>{{changedGameObj()}};
    return o;
}

}  // namespace

TEST(SaveRecords, EveryTypeRoundTrips) {
    // The six Cyrillic letters take 12 bytes in UTF-8, so a length counted in characters instead
    // of bytes would show.
    expectRoundTrip(SaveCustomData{}, SaveCustomData{false, "Привет", -5, 0.0f});
    expectRoundTrip(TransformData{}, TransformData{false, {1, 2, 3}, {0, 0, 0, 1}, {2, 2, 2}});
    RigidbodyData rb;
    rb.isKinematic = true;
    rb.angularVelocity = {1, 0, 0};
    expectRoundTrip(RigidbodyData{}, rb);
    PlayerFPSData p;
    p.lockPlayer = true;
    p.angleLimit = 80;
    expectRoundTrip(PlayerFPSData{}, p);
    NPC_PFSaveData npc;
    npc.stopNextWP = true;
    expectRoundTrip(NPC_PFSaveData{}, npc);
    PlayerPF_SaveData ppf;
    ppf.actFinished = false;
    ppf.targetwaypoint = -1;
    expectRoundTrip(PlayerPF_SaveData{}, ppf);
    CameraPositionSaveData c;
    c.returnToMain = false;
    c.startPos = {1, 1, 1};
    expectRoundTrip(CameraPositionSaveData{}, c);
    expectRoundTrip(TriggerActionBaseSaveData{}, TriggerActionBaseSaveData{true, 0, true});
    expectRoundTrip(GameObjSaveData{}, changedGameObj());
    expectRoundTrip(SaveObjData{}, changedObject());
    WeaponSaveData w;
    w.allowKeyboard = true;
    w.currentIndex = 7;
    w.useWind = true;
    w.windDirZ = -1;
    w.selectedFireMode = 1;
    w.APFactor = 1.5f;
    w.ammo = std::vector<int>{30, -1, 0};
    // An empty list has to stay an empty list, next to ammo, which holds a negative and a zero
    // entry.
    w.ammoTotal = std::vector<int>{};
    expectRoundTrip(WeaponSaveData{}, w);
    GameProgressData g;
    g.version = 16;
    g.money = 123456;
    g.worldLevelScore.at(3, 7, 0) = 4.5f;
    // The last cell of the 100 by 100 by 100 table; with the early cell above it shows that the
    // table is carried over to its end.
    g.worldLevelScore.at(99, 99, 99) = 2.0f;
    expectRoundTrip(GameProgressData{}, g);
    expectRoundTrip(SkyLightSave{}, SkyLightSave{false});

    SaveData s = newGameSaveData(2);
    s.indexID = -77;
    s.saveDateTime.emplace("01/05/2024 12:30:00");
    // No record at all, as against the default one that newGameSaveData puts there.
    s.saveCustomData = std::nullopt;
    s.nextIndex = 9;
    // Only the second of the two objects is changed, so entries that swapped places or shared data
    // would be noticed.
    s.saveObjData[1] = changedObject();
    s.sceneFirstTime = std::vector<bool>{true, false, true};
    s.sceneIndex = 4;
    s.worldIndex = 1;
    s.levelIndex = 2;
    s.inventory = std::vector<int>{101, 148, 100};
    s.weaponsData = w;
    s.gameProgressData = g;
    expectRoundTrip(SaveData{}, s);
}

TEST(SaveRecords, NewGameDefaults) {
    SaveData d = newGameSaveData(5);
    // The defaults are checked after a trip through the stream, so the checks below cover the
    // written form as well as the values set in memory.
    SaveData r = roundTrip(d);
    EXPECT_EQ(r.indexID, 0);
    EXPECT_FALSE(r.saveDateTime.has_value());
    ASSERT_TRUE(r.saveCustomData.has_value());
    EXPECT_EQ(*r.saveCustomData, (SaveCustomData{true, "Your Custom String", 1, 3.14f}));
    ASSERT_EQ(r.saveObjData.size(), 5u);
    for (const SaveObjData& o : r.saveObjData) EXPECT_EQ(o, SaveObjData{});
    EXPECT_EQ(r.saveObjData[0].index, -1);
    EXPECT_EQ(r.saveObjData[0].stringLabel, "None");
    EXPECT_EQ(r.sceneIndex, -1);
    EXPECT_EQ(r.worldIndex, -1);
    EXPECT_EQ(r.levelIndex, -1);
    EXPECT_EQ(r.inventory, std::vector<int>{});
    ASSERT_TRUE(r.weaponsData.has_value());
    EXPECT_TRUE(r.weaponsData->isChambered);
    EXPECT_EQ(r.weaponsData->selectedFireMode, 3);
    ASSERT_TRUE(r.gameProgressData.has_value());
    EXPECT_EQ(r.gameProgressData->version, 17);
    EXPECT_EQ(r.gameProgressData->money, 100);
    const WorldLevelScore& t = r.gameProgressData->worldLevelScore;
    ASSERT_EQ(t.values.size(), 1'000'000u);
    int open = 0;
    for (int w = 0; w < 100; ++w)
        for (int l = 0; l < 100; ++l)
            for (int k = 0; k < 100; ++k) {
                // Worlds 1 to 5 with l = 1 and k = 0 start at 0, the rest at -1: 5 x 1 x 1 = 5
                // open cells among a million. (3, 1, 0) is open, (3, 2, 0) and (3, 1, 1) are not.
                bool isOpen = w >= 1 && w <= 5 && l == 1 && k == 0;
                EXPECT_EQ(t.at(w, l, k), isOpen ? 0.0f : -1.0f);
                open += isOpen;
            }
    EXPECT_EQ(open, 5);
}

TEST(SaveRecords, InteractableObjectDefaults) {
    // icons Okay and Cancel are values 5 and 6; the narrator prefix "+00" is the default narrator
    GameObjSaveData g = roundTrip(GameObjSaveData{});
    EXPECT_EQ(g.yesIcon, ActionIcon::Okay);
    // The number is pinned beside the name because the number is what the stream holds: a new icon
    // inserted before Okay would leave the line above true but change the meaning of saves already
    // written.
    EXPECT_EQ(static_cast<int>(g.yesIcon), 5);
    EXPECT_EQ(g.noIcon, ActionIcon::Cancel);
    EXPECT_EQ(static_cast<int>(g.noIcon), 6);
    EXPECT_EQ(g.multiNarrator, "+00");
    EXPECT_FLOAT_EQ(g.minDistance, 5.0f);
    EXPECT_EQ(g.objCombines, std::vector<int>{});

    // the enumerations are written as objects of their nested classes holding "value__"
    nrbf::Bytes bytes;
    ASSERT_TRUE(nrbf::write(GameObjSaveData{}, bytes));
    // The size is passed because the stream contains zero bytes, at which a plain C string would
    // end.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A plus sign joins a nested class to its outer class in .NET type names.
    EXPECT_NE(text.find("Tarvex.GuiControl+ActionIcon"), std::string_view::npos);
    EXPECT_NE(text.find("Tarvex.TriggerActionBase+Receiver"), std::string_view::npos);
    EXPECT_NE(text.find("Tarvex.GameObj+InvMode"), std::string_view::npos);
    EXPECT_NE(text.find("value__"), std::string_view::npos);
}

TEST(SaveRecords, WriterRefusesWhatTheReaderWouldRefuse) {
    nrbf::Bytes bytes;
    GameObjSaveData g;
    // The cast makes a value that no enumerator has, so the writer must check the number itself
    // and cannot rely on the type.
    g.leftIcon = static_cast<ActionIcon>(42);
    Status s = nrbf::write(g, bytes);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("42 is not a Tarvex.GuiControl+ActionIcon"), std::string::npos) << s.error();
    // A refused write leaves the buffer empty, so no half-written record can be taken for a save.
    EXPECT_EQ(bytes.size(), 0u);

    GameProgressData p;
    // The table must hold 100 x 100 x 100 = 1,000,000 values; a length of 10 is refused, and the
    // message gives that length.
    p.worldLevelScore.values.resize(10);
    s = nrbf::write(p, bytes);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("table of 10 values"), std::string::npos) << s.error();

    SaveCustomData c;
    // The byte 0xff occurs nowhere in valid UTF-8. The space after it matters: a hex escape takes
    // in every hex digit that follows, so with "byte" directly behind it the escape would read as
    // 0xffb.
    c.stringExample = std::string("bad \xff byte");
    EXPECT_FALSE(nrbf::write(c, bytes));
}
