#include "ballistics/bullet_hole_pool.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "targets/target_count.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(BulletHolePool);

namespace {
constexpr int kClearedMsg = 55;  // "BulletHoles Cleared"
}

void BulletHolePool::place(Transform& t, Vec3 pos, Quat rot, Transform* parent, float scale) {
    t.setParent(nullptr, true);
    t.localScale = Vec3{scale, scale, scale};
    t.setPositionAndRotation(pos, rot);
    Vec3 e = t.localEulerAngles();
    e.z = static_cast<float>(Random::range(-180, 180));
    t.setLocalEulerAngles(e);
    t.setParent(parent, true);
}

void BulletHolePool::CreateHole(Vec3 posHole, Quat rotHole, Transform* parentHole, const Template& prefabHole,
                                float scale) {
    World* world = parentHole ? &parentHole->world() : World::current();
    if (!world) return;
    if (static_cast<long long>(holesPool.size()) > poolSize) {
        BulletHolePool* mark = nullptr;
        while (!holesPool.empty() && !mark) {
            BulletHolePool* front = holesPool.front().get();
            holesPool.pop_front();
            if (front && !front->gameObject().destroyed()) mark = front;
        }
        if (mark) {
            place(mark->transform(), posHole, rotHole, parentHole, scale);
            holesPool.push_back(mark);
            // the dust goes off before the mark comes on and on after it, so an effect that
            // plays when shown plays exactly once, whether the mark was hidden or not
            GameObject* dust = mark->impactDust.get();
            if (dust) dust->setActive(false);
            mark->gameObject().setActive(true);
            if (dust) dust->setActive(true);
            return;
        }
        // every queued mark was gone: a new one is made below
    }
    if (!prefabHole) return;
    GameObject* g = world->instantiate(prefabHole, posHole, rotHole);
    if (!g) return;
    place(g->transform(), posHole, rotHole, parentHole, scale);
    g->setActive(true);
    // a template without the component would escape the bound: give it one
    auto* mark = g->getComponent<BulletHolePool>();
    if (!mark) mark = g->addComponent<BulletHolePool>();
    holesPool.push_back(mark);
}

void BulletHolePool::ClearPool(bool showMsg, bool resetTargetCount) {
    std::deque<Ref<BulletHolePool>> marks;
    marks.swap(holesPool);
    for (const auto& ref : marks)
        if (BulletHolePool* m = ref.get(); m && !m->gameObject().destroyed()) m->world().destroy(&m->gameObject());
    GraphicsSystem::ClearMarks();
    if (resetTargetCount && TargetCount::currentTargetCount) TargetCount::currentTargetCount->resetPoints(true);
    if (showMsg) ConsoleMsg::ShowMsg(StringDataBase::GetString(kClearedMsg), 0, 0, false, false);
}

int BulletHolePool::LiveCount() {
    return static_cast<int>(std::count_if(holesPool.begin(), holesPool.end(), [](const Ref<BulletHolePool>& r) {
        return r && !r->gameObject().destroyed();
    }));
}

void BulletHolePool::disableHitHole() { gameObject().setActive(false); }

void BulletHolePool::destroyMe() { world().destroy(&gameObject()); }

void BulletHolePool::onEnable() {
    if (lifeSpam >= 0 && gameObject().activeInHierarchy()) invoke("destroyMe", lifeSpam);
}

void BulletHolePool::onDestroy() {
    // leave the queue at once, so the bound counts marks that exist
    auto it = std::find_if(holesPool.begin(), holesPool.end(), [this](const Ref<BulletHolePool>& r) { return r.get() == this; });
    if (it != holesPool.end()) holesPool.erase(it);
}

}  // namespace tarvex
