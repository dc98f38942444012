// Writes a seed corpus of real save streams for the fuzzer: small records that between them use
// every field kind (the career table is left out: at 4 MB it is beyond the fuzzer's input size;
// small table records stand in for it).
#include <cstdio>
#include <string>

#include "platform/files/files.h"
#include "platform/nrbf/serializer.h"
#include "save/save_data.h"
#include "small_table.h"

using namespace tarvex;

namespace {

template <class R>
void put(const std::string& dir, const char* name, const R& d) {
    nrbf::Bytes b;
    if (!nrbf::write(d, b) || !files::writeAtomic(dir + "/" + name, b.span())) {
        std::fprintf(stderr, "cannot write seed %s\n", name);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string dir = argv[1];
    SaveData d;
    put(dir, "defaults.sav", d);

    d.saveDateTime = "01/05/2024 12:30:00";
    d.sceneFirstTime = std::vector<bool>{true, false, true};
    d.inventory = std::vector<int>{101, 148};
    d.weaponsData.emplace();
    d.weaponsData->ammo = std::vector<int>{30, -1};
    d.weaponsData->ammoTotal = std::vector<int>{90};
    put(dir, "arsenal.sav", d);

    SaveObjData o;
    o.index = 0;
    o.saveCustomData = RecordArray<SaveCustomData>{{SaveCustomData{}, std::nullopt}};
    o.transforms = RecordArray<TransformData>{{TransformData{}}};
    o.rigidbodies = RecordArray<RigidbodyData>{{RigidbodyData{}}};
    o.playerFPSData = RecordArray<PlayerFPSData>{{PlayerFPSData{}}};
    o.npc_PFSaveData = RecordArray<NPC_PFSaveData>{{NPC_PFSaveData{}}};
    o.cameraPositionSaveData = RecordArray<CameraPositionSaveData>{{CameraPositionSaveData{}}};
    o.triggerActionBaseSaveData = RecordArray<TriggerActionBaseSaveData>{{std::nullopt, TriggerActionBaseSaveData{}}};
    GameObjSaveData g;
    g.objCombines = std::vector<int>{1, 2};
    g.leftAction = Receiver::Look;
    o.gameObjSaveData = RecordArray<GameObjSaveData>{{g}};
    d.saveObjData = {o, SaveObjData{}};
    put(dir, "objects.sav", d);

    SaveData many;
    many.saveObjData.resize(20);
    many.saveObjData[3].transforms = RecordArray<TransformData>(std::vector<std::optional<TransformData>>(300));
    put(dir, "nulls.sav", many);

    fuzz::SmallTable t;
    for (std::size_t k = 0; k < t.table.values.size(); ++k) t.table.values[k] = static_cast<float>(k);
    put(dir, "table.sav", t);
    t.floats = std::vector<float>{1, 2, 3, 4, 5};  // as long as a row
    put(dir, "table-and-row.sav", t);
    return 0;
}
