#pragma once
// A fresh engine per test with the UI, audio and input types registered, a recorder component whose
// operations bindings can target, and helpers that build small UI hierarchies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixerBackend.h"
#include "platform/audio/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/Register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Register.h"

namespace mm::test {

/// Writes down every operation called on it, in order.
class Recorder : public Behaviour {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
    void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
    static void Describe(TypeInfo<Recorder>& t) {
        t.Op("Hit", &Recorder::Hit)
            .Op("TakeFloat", &Recorder::TakeFloat)
            .Op("TakeInt", &Recorder::TakeInt)
            .Op("TakeBool", &Recorder::TakeBool);
    }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        SetLogToStderr(false);
        ui::RegisterTypes(Types());
        audio::RegisterTypes(Types());
        input::RegisterTypes(Types());
        Types().Register<Recorder>("UiTestRecorder");
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
    }
    ~UiFixture() override {
        AudioListener::SetPause(false);
        SetAudioBackend(nullptr);
    }

    /// A binding of the recorder's operation, without a fixed argument.
    static OpBinding Bind(Recorder* r, std::string op) {
        OpBinding b;
        b.target = r->gameObject();
        b.component = "UiTestRecorder";
        b.op = std::move(op);
        return b;
    }

    /// A root object carrying a canvas (1280x720 reference, height match).
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = engine.CreateObject(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    /// A child with a rectangle transform at a fixed place: lower-left corner and size in canvas units,
    /// anchored to the parent's lower-left corner.
    static RectTransform* MakeRect(GameObject* parent, const std::string& name, Rect r) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return rt;
    }

    /// A button with an image (so pointer hits land on it) at a fixed place.
    static Button* MakeButton(GameObject* parent, const std::string& name, Rect r) {
        RectTransform* rt = MakeRect(parent, name, r);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Button>();
    }

    Engine engine;
};

}  // namespace mm::test
