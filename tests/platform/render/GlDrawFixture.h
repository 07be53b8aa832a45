#pragma once
// A GL drawing test: an engine with the drawing step, a camera looking at the origin from 5 m in front over
// a red clear, a screen of kW x kH pixels, and the pixels of the last frame drawn through an offscreen
// context. Tests skip where no GL context can be made.
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/DriverAllocationsIgnored.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {

inline constexpr int kW = 320, kH = 180;

class GlDrawTest : public RenderFixture {
protected:
    DriverAllocationsIgnored ignoreDriver_;
    GlDrawTest() {
        render::AddSubsystems(engine);
        renderer = engine.GetSubsystem<render::RenderSubsystem>();
        input::SetScreenSize(kW, kH);
        camera = Make<Camera>("Camera", {0, 0, -5});
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(1, 0, 0, 1);
    }
    ~GlDrawTest() override {
        input::SetScreenSize(1280, 720);
        render::CurrentRenderQuality() = {};
    }

    /// Draws and reads the frame; false (the test skips) without GL.
    bool Draw() {
        std::string error;
        if (!renderer->Capture(pixels, width, height, &error)) {
            skipWhy = error;
            return false;
        }
        return true;
    }
    /// Draws the frame plainly, then batched (left in `pixels`): the plain frame's pixels and both frames'
    /// draws. False (the test skips) without GL.
    bool DrawPlainThenBatched(std::vector<uint8_t>& plain, int& plainCalls, int& batchedCalls) {
        renderer->SetBatching(false);
        if (!Draw()) return false;
        plain = pixels;
        plainCalls = renderer->stats().drawCalls;
        renderer->SetBatching(true);
        if (!Draw()) return false;
        batchedCalls = renderer->stats().drawCalls;
        return true;
    }
    /// How many pixels of the last frame differ from `other` by more than `tolerance` in a colour channel.
    int PixelsDifferingFrom(const std::vector<uint8_t>& other, int tolerance) const {
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(pixels[i + c] - other[i + c]) > tolerance) {
                    ++differing;
                    break;
                }
        return differing;
    }
    /// A sprite of a `side` x `side` RGBA picture, written as textures/NAME.png with its description
    /// (`fields`: more of its JSON, such as a border) beside it.
    std::shared_ptr<Sprite> PictureSprite(const std::string& name, int side, const std::vector<uint8_t>& rgba,
                                          const std::string& fields = "") {
        std::string png;
        stbi_write_png_to_func([](void* ctx, void* data,
                                  int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                               &png, side, side, 4, rgba.data(), side * 4);
        Write("textures/" + name + ".png", png);
        Write("textures/" + name + ".json",
              R"({ "picture": "textures/)" + name + ".png\"" + (fields.empty() ? "" : ", " + fields) + " }");
        return Sprite::LoadAsset("textures/" + name + ".json");
    }
    /// The pixel at (x, y) from the top-left.
    Color At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    RectTransform* UiBox(const std::string& name, Vector2 position, Vector2 size) {
        if (!canvas) {
            GameObject* root = engine.CreateObject("Canvas");
            root->AddComponent<RectTransform>();
            canvas = root->AddComponent<Canvas>();
            canvas->referenceResolution = {kW, kH};
        }
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetParent(canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    render::RenderSubsystem* renderer = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::string skipWhy;
};

inline bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f;
}

}  // namespace mm::test
