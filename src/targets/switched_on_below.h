#pragma once
// What an authoring command gathers below an object: its components of one type whose objects are
// switched on up to that object. The parents above it do not count, so a lane that stays off until
// its level opens is authored as it plays.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tarvex {

template <class T>
std::vector<T*> switchedOnBelow(const GameObject& root) {
    std::vector<T*> out;
    for (T* c : root.getComponentsInChildren<T>(true)) {
        bool on = true;
        for (const Transform* t = &c->transform(); on && t; t = t == &root.transform() ? nullptr : t->parent())
            on = t->gameObject().activeSelf();
        if (on) out.push_back(c);
    }
    return out;
}

}  // namespace tarvex
