#pragma once
// The picture of the weapon currently selected ("inventory/" + its item number + "_Obj").
#include "platform/core/class_registry.h"

namespace tarvex {

class Image;

class Wep_Current : public Component {
public:
    Ref<Image> wepImg;
    void refresh();
    void onEnable() override { refresh(); }
    static void describe(ClassInfo<Wep_Current>& c) {
        c.field("wepImg", &Wep_Current::wepImg).method("refresh", &Wep_Current::refresh);
    }
};

}  // namespace tarvex
