/*
 * Finds the level controller by tag and registered type name, then works on it through its type
 * description. Find returns the component with that description, and the other methods use the
 * pair, doing nothing or answering false when it is empty.
 */
#include "framework/LevelControllerLink.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace {

constexpr const char* kControllerTag = "GameController";
constexpr const char* kControllerType = "VKR_GameController";

}  // namespace

LevelControllerLink LevelControllerLink::Find() {
    const auto tagged = mm::FindGameObjectsWithTag(kControllerTag);
    // Tagged objects without the component are passed over, and the first one that has it wins.
    for (mm::GameObject* go : tagged)
        if (mm::Component* c = go->GetComponent(kControllerType)) return {c, mm::Types().TypeOf(*c)};
    // A tagged object without the controller is a fault in the scene, not a normal state.
    if (!tagged.empty())
        mm::LogError("Object tagged GameController has no VKR_GameController: " + tagged.front()->Path());
    return {};
}

void LevelControllerLink::OnLevelCheck(int reasonIndex) const {
    if (!controller) return;
    std::string why;
    // A missing description fails before Call runs, so why is then empty in the logged message.
    if (!type || !type->Call(controller, "OnLevelCheck", mm::Arg{reasonIndex}, &why))
        mm::LogError("Level check not delivered to " + controller->DebugName() + ": " + why);
}

void LevelControllerLink::SetTimerPaused(bool paused) const {
    if (!controller) return;
    const mm::FieldDesc* field = type ? type->FindField("TimerPaused") : nullptr;
    if (!field) {
        mm::LogError(controller->DebugName() + " has no field TimerPaused");
        return;
    }
    mm::ReadContext where;
    where.file = controller->DebugName();
    where.jsonPath = "/TimerPaused";
    // Directions are seen from the field: read takes the JSON value into the component, and write,
    // used in TimerPaused, gives the field's value out as JSON.
    field->read(controller, mm::Json(paused), where);
}

bool LevelControllerLink::TimerPaused() const {
    const mm::FieldDesc* field = controller && type ? type->FindField("TimerPaused") : nullptr;
    if (!field) return false;
    const mm::Json value = field->write(controller, mm::WriteContext{});
    // A field of another kind than boolean counts as not paused.
    return value.is_boolean() && value.get<bool>();
}
