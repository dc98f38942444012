#pragma once
// A scene component that fires scene actions (deactivate, activate, toggle objects; send named
// messages) when chosen keys or mouse buttons go down.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

/// What a KeyListener does when it fires.
struct KeyListenerActions {
    std::vector<Ref<GameObject>> disableObjs, enableObjs, toggleObjs;
    bool sendTrigger = false;  ///< send "Trigger" to triggerTargets
    std::vector<Ref<GameObject>> triggerTargets;
    bool sendMsg = false;  ///< send stringMsg with argument to sendMsgTargets
    std::string stringMsg;
    std::string argument;
    std::vector<Ref<GameObject>> sendMsgTargets;

    static void describe(StructInfo<KeyListenerActions>& s) {
        s.field("disableObjs", &KeyListenerActions::disableObjs).field("enableObjs", &KeyListenerActions::enableObjs)
            .field("toggleObjs", &KeyListenerActions::toggleObjs).field("sendTrigger", &KeyListenerActions::sendTrigger)
            .field("triggerTargets", &KeyListenerActions::triggerTargets).field("sendMsg", &KeyListenerActions::sendMsg)
            .field("stringMsg", &KeyListenerActions::stringMsg).field("argument", &KeyListenerActions::argument)
            .field("sendMsgTargets", &KeyListenerActions::sendMsgTargets);
    }
};

class KeyListener : public Component {
public:
    enum MouseButton { None = 0, LeftMouse = 1, MiddleMouse = 2, RightMouse = 3 };

    bool isActive = true;
    bool onlyDebugMode = false;     ///< fires only while Delete is held
    std::vector<int> keyPressed;    ///< key codes that fire it
    int mousePressed = None;        ///< MouseButton that fires it
    bool anyMouseButton = false;    ///< left, right or middle fire it
    KeyListenerActions actions;
    bool disableOnComplete = false; ///< deactivate its own object after firing
    bool dontDisableThis = false;   ///< its own object listed in disableObjs stays active

    /// Runs the actions now.
    void fire();

    void update() override;
    static void describe(ClassInfo<KeyListener>& c) {
        c.field("isActive", &KeyListener::isActive).field("onlyDebugMode", &KeyListener::onlyDebugMode)
            .field("keyPressed", &KeyListener::keyPressed).field("mousePressed", &KeyListener::mousePressed)
            .field("anyMouseButton", &KeyListener::anyMouseButton).field("actions", &KeyListener::actions)
            .field("disableOnComplete", &KeyListener::disableOnComplete)
            .field("dontDisableThis", &KeyListener::dontDisableThis).method("fire", &KeyListener::fire);
    }
};

}  // namespace tarvex
