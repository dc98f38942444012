#pragma once
// A "more games" link on an interface element: a click sends a message to chosen objects, opens
// the address in the system browser and records the analytics event "MoreGamesClick", each as its
// switch says.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"

namespace tarvex {

class OpenWebLink : public Component, public PointerClickHandler {
public:
    Ref<Button> button;  ///< when set, clicks count only while it is interactable
    bool isActive = true;
    bool sendObjCustom = false;
    bool openURL = false;
    std::string runObjCustom = "triggerScript";
    std::string argument;
    std::string URL;  ///< only https addresses with a host are opened
    std::vector<Ref<GameObject>> sendMsgCustom;
    bool sendAnalytics = false;

    /// What a click does; false when the link is off.
    bool click();
    void onPointerClick(const PointerEvent& e) override;

    static void describe(ClassInfo<OpenWebLink>& c) {
        c.field("button", &OpenWebLink::button).field("isActive", &OpenWebLink::isActive)
            .field("sendObjCustom", &OpenWebLink::sendObjCustom).field("openURL", &OpenWebLink::openURL)
            .field("runObjCustom", &OpenWebLink::runObjCustom).field("argument", &OpenWebLink::argument)
            .field("URL", &OpenWebLink::URL).field("sendMsgCustom", &OpenWebLink::sendMsgCustom)
            .field("sendAnalytics", &OpenWebLink::sendAnalytics).method("click", &OpenWebLink::click);
    }
};

}  // namespace tarvex
