#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiEvents.h"

namespace mm::render {
namespace {

// Frames between sweeps of textures whose assets were freed.
constexpr int kSweepEvery = 300;

BatchVertex Vert(Vector3 p, float u, float v, Color c) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

bool IsAdditive(const Material* m) {
    return m && m->shader == "Particles/Additive";
}

}  // namespace

GlRenderer::GlRenderer() {
    std::string error;
    fontsLoaded_ = fonts_.Load(&error);
    if (!fontsLoaded_) LogWarning("UI text will not be drawn: " + error);
}

GlRenderer::~GlRenderer() {
    FreeTarget(frame_);
    FreeTarget(scene_);
    FreeTarget(resolved_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    for (GLuint map : {shadowMap_, staticShadowMap_})
        if (map) glDeleteTextures(1, &map);
}

void GlRenderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GlRenderer::EnsureTarget(Target& t, int width, int height, int samples) {
    if (t.fbo && width == t.width && height == t.height && samples == t.samples) return;
    FreeTarget(t);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = width;
    t.height = height;
    t.samples = samples;
}

int GlRenderer::SupportedSamples(int wanted) {
    if (wanted <= 1) return 0;
    if (maxSamples_ < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        maxSamples_ = std::max(0, static_cast<int>(most));
    }
    if (wanted <= maxSamples_) return wanted;
    if (refusedSamples_ != wanted) {
        refusedSamples_ = wanted;
        LogWarning("the driver offers at most " + std::to_string(maxSamples_) + " samples a pixel, not " +
                   std::to_string(wanted) + "; drawing with " +
                   (maxSamples_ > 1 ? std::to_string(maxSamples_) : std::string("none")));
    }
    return maxSamples_ > 1 ? maxSamples_ : 0;
}

bool GlRenderer::WindowHasDepth() {
    if (windowDepthBits_ < 0) {
        GLint bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        windowDepthBits_ = std::max(0, static_cast<int>(bits));
        if (windowDepthBits_ < 16)
            LogWarning("the window has " + std::to_string(windowDepthBits_) +
                       " bits of depth; frames are drawn aside and copied into it");
    }
    return windowDepthBits_ >= 16;
}

void GlRenderer::DrawFrame(int width, int height, bool intoWindow) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The window's own buffer takes the frame as it is drawn: a frame drawn aside would be copied into it
    // afterwards, a full-screen pass of its own.
    intoWindow_ = intoWindow && WindowHasDepth();
    if (intoWindow_) {
        FreeTarget(frame_);
        out_ = {0, 0, 0, width, height, 0};
    } else {
        EnsureTarget(frame_, width, height, 0);
        out_ = frame_;
    }
    const RenderQuality quality = CurrentRenderQuality();
    const float scale = static_cast<float>(std::clamp(quality.renderScale, 10, 100)) / 100.0f;
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    sceneSamples_ = SupportedSamples(quality.multisampling);
    // At full size and one sample the view is drawn straight into the frame.
    const bool direct = sceneWidth_ == width && sceneHeight_ == height && sceneSamples_ == 0;
    if (!direct) EnsureTarget(scene_, sceneWidth_, sceneHeight_, sceneSamples_);
    const Target& view = direct ? out_ : scene_;
    stats_ = {};
    meshShadows_ = MeshShadows::None;
    glBindFramebuffer(GL_FRAMEBUFFER, out_.fbo);
    glViewport(0, 0, width, height);
    // The shapes' front faces run clockwise on the screen (the world is left-handed). The colour passes of
    // the meshes leave out back faces, and each turns that off again when it ends; the shadow map keeps both:
    // there a back face near a shape's outline can stand nearer the sun than the front face beside it, its
    // slope offset being smaller, and so shades a little more of the ground next to the shape.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Engine::HasCurrent()) {
        // Nothing runs between the passes of a frame, so the world and screen canvases share one list.
        UiEvents::GraphicsInDrawOrder(uiGraphics_);
        batcher_.Gather(Engine::Current(), batching_);
        core_.UploadInstances(batcher_.instances());
        core_.UploadStatic(batcher_.staticBatches(), batcher_.staticCasters(), batcher_.staticVersion());
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        if (quality.shadows) DrawShadowMap(aspect);
        glBindFramebuffer(GL_FRAMEBUFFER, view.fbo);
        glViewport(0, 0, view.width, view.height);
        if (!direct) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (Camera* camera : Camera::allCameras()) {
            DrawCamera(*camera, aspect);
            ++stats_.cameras;
        }
        if (!direct) ComposeScene();
        glBindFramebuffer(GL_FRAMEBUFFER, out_.fbo);
        glViewport(0, 0, width, height);
        DrawUi({static_cast<float>(width), static_cast<float>(height)});
    }
    glBindVertexArray(0);
    if (++frames_ % kSweepEvery == 0) core_.SweepTextures();
}

void GlRenderer::ComposeScene() {
    // A multisampled buffer resolves only into one of its own size and format (the window's may differ);
    // a smaller view is then stretched.
    const Target* from = &scene_;
    if (scene_.samples > 0 && (intoWindow_ || scene_.width != out_.width || scene_.height != out_.height)) {
        EnsureTarget(resolved_, scene_.width, scene_.height, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        from = &resolved_;
    }
    const bool sameSize = from->width == out_.width && from->height == out_.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out_.fbo);
    glBlitFramebuffer(0, 0, from->width, from->height, 0, 0, out_.width, out_.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
}

void GlRenderer::DrawShadowMap(float aspect) {
    Camera* camera = Camera::main();
    if (!camera) return;
    const SceneLighting lighting = RenderSettings::Lighting();
    if (std::max({lighting.sunColor.r, lighting.sunColor.g, lighting.sunColor.b}) <= 0.001f) return;
    const bool anyCaster =
        !batcher_.staticBatches().empty() || !batcher_.opaqueShapes().empty() ||
        std::ranges::any_of(batcher_.orderedGroups(), [](const MeshBatcher::Group& g) { return !g.key.transparent; });
    if (!anyCaster) return;
    const ShadowSettings chosen =
        CurrentRenderQuality().shadowDetail == ShadowDetail::Low ? LowShadowSettings(shadowSettings_) : shadowSettings_;
    const int size = std::max(chosen.mapSize, 16);
    if (!shadowFbo_ || size != shadowSize_) {
        // The map the colour pass reads: compared in the lookup and filtered, each lookup blends four
        // texels' answers.
        MakeDepthMap(&shadowFbo_, shadowMap_, size, true);
        // The static shapes' depth alone, kept from frame to frame and read texel for texel.
        MakeDepthMap(nullptr, staticShadowMap_, size, false);
        shadowSize_ = size;
        staticShadowKept_ = false;
    }
    ShadowSettings settings = chosen;
    settings.mapSize = size;
    shadowBox_ = FollowShadowBox(shadowBox_, camera->transform()->position(), camera->transform()->forward(),
                                 camera->fieldOfView, aspect, lighting.sunDirection, settings,
                                 camera->orthographic ? std::max(camera->orthographicSize, 0.01f) : 0.0f);

    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    ShaderProgram& d = core_.depthShader();
    // Pushed away from the sun by a little more where a surface slopes against it, so a lit surface does
    // not shadow itself.
    auto startCasters = [&] {
        glDepthFunc(GL_LESS);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        d.Use();
        glUniformMatrix4fv(core_.depthViewProj(), 1, GL_FALSE, shadowBox_.worldToMap.m);
    };
    const int before = stats_.drawCalls;
    if (batching_) {
        // What does not move is drawn again only when the box has moved or the static shapes changed; other
        // frames start from the kept copy and add what moves. The copy is taken once they have held for a
        // frame: while they change every frame it would not be used.
        const bool held = staticShadowBox_.SamePlace(shadowBox_) && staticShadowVersion_ == batcher_.staticVersion();
        const TexelRect moving = MovingCastersReach(
            size, ViewPlanes(camera->ProjectionMatrix(aspect) * camera->worldToCameraMatrix()), lighting.sunDirection);
        auto scissor = [](const TexelRect& r) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        };
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        if (held && staticShadowKept_) {
            // Outside where what moves was drawn last frame the map holds the kept copy already: only that
            // part and the part this frame's moving shapes can cover are put back.
            const TexelRect restore = movingShadow_.Union(moving);
            if (!restore.empty()) {
                scissor(restore);
                if (staticShadowEmpty_) {
                    glClear(GL_DEPTH_BUFFER_BIT);
                } else {
                    glDisable(GL_POLYGON_OFFSET_FILL);
                    glDepthFunc(GL_ALWAYS);
                    core_.depthCopyShader().Use();
                    glUniform1i(core_.depthCopyShader().Uniform("uDepth"), 0);
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, staticShadowMap_);
                    core_.DrawFullScreen(stats_);
                }
                glDisable(GL_SCISSOR_TEST);
            }
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
            startCasters();
            core_.CullStatic(shadowBox_.worldToMap);
            const int triangles = stats_.triangles;
            core_.DrawStaticCasters(stats_);
            stats_.staticShadowDrawn = true;
            staticShadowEmpty_ = stats_.triangles == triangles;
            staticShadowKept_ = held;
            if (held && !staticShadowEmpty_) {
                glBindTexture(GL_TEXTURE_2D, staticShadowMap_);
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size, size);
            }
            staticShadowBox_ = shadowBox_;
            staticShadowVersion_ = batcher_.staticVersion();
        }
        // What moves, left out where it cannot reach into the box or its shadow cannot fall into the view, and
        // kept to the part of the map it can cover so that it never leaves depth where the next frame would not
        // put the static copy back.
        movingShadow_ = moving;
        if (!moving.empty()) {
            startCasters();
            scissor(moving);
            core_.BeginPassList(shadowBox_.worldToMap);
            passRanges_.clear();
            for (const MeshBatcher::ShapeRange& r : batcher_.opaqueShapes())
                passRanges_.push_back(core_.AddToPassList(r.shape, r.first, r.count, &castsIntoView_));
            core_.UploadPassList();
            for (const MeshBatcher::ShapeRange& r : passRanges_)
                core_.DrawInstances(r.shape, r.first, r.count, stats_, MeshCut::Coarse, GlCore::InstanceList::Pass);
            glDisable(GL_SCISSOR_TEST);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        startCasters();
        stats_.staticShadowDrawn = true;
        movingShadow_ = {0, 0, size, size};  // everything is drawn over the kept copy, anywhere
        for (const MeshBatcher::Group& g : batcher_.orderedGroups())
            if (!g.key.transparent) core_.DrawInstances(g.shape, g.first, g.count, stats_, MeshCut::Coarse);
    }
    stats_.shadowDrawCalls = stats_.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    meshShadows_ = CurrentRenderQuality().shadowDetail == ShadowDetail::Low ? MeshShadows::Hard : MeshShadows::Soft;
}

GlRenderer::TexelRect GlRenderer::TexelRect::Union(const TexelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

GlRenderer::TexelRect GlRenderer::MovingCastersReach(int size, const std::array<Vector4, 6>& view,
                                                     Vector3 sunDirection) {
    const std::vector<MeshBatcher::Instance>& instances = batcher_.instances();
    castsIntoView_.assign(instances.size(), 0);
    auto forEachShape = [&](auto fn) {
        for (const MeshBatcher::ShapeRange& r : batcher_.opaqueShapes()) {
            for (uint32_t i = r.first; i < r.first + r.count && i < instances.size(); ++i) {
                const float* t = instances[i].model;
                fn(i, Vector3(t[12], t[13], t[14]), core_.InstanceRadius(r.shape, instances[i]));
            }
        }
    };
    // A shadow ends on the lowest surface there is at the latest: a static one, or a moving shape's bottom.
    if (staticLowestVersion_ != batcher_.staticVersion() || staticLowestVersion_ == 0) {
        staticLowestVersion_ = batcher_.staticVersion();
        staticLowest_ = 1e30f;
        for (const MeshBatcher::StaticBatch& b : batcher_.staticBatches())
            for (const MeshVertex& v : b.vertices) staticLowest_ = std::min(staticLowest_, v.position.y);
    }
    float lowest = staticLowest_;
    forEachShape([&](uint32_t, Vector3 at, float reach) { lowest = std::min(lowest, at.y - reach); });

    const Matrix4x4& m = shadowBox_.worldToMap;
    // Map clip space (-1..1) to texels, and how many texels a metre across each of the map's axes covers.
    const float half = 0.5f * static_cast<float>(size);
    const float perMetreX = half * Vector3(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2)).magnitude();
    const float perMetreY = half * Vector3(m.Get(1, 0), m.Get(1, 1), m.Get(1, 2)).magnitude();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto side = [](const Vector4& p, Vector3 q) { return p.x * q.x + p.y * q.y + p.z * q.z + p.w; };
    // The soft lookup reads two texels either side of a point: a shadow that close to the view still counts.
    const float margin = 2 * shadowBox_.texelWorld;
    forEachShape([&](uint32_t i, Vector3 at, float reach) {
        // The shadow runs from the shape along the sunlight down to the lowest surface: left out when all of
        // it lies beyond one of the view's planes.
        const float length = sunDirection.y < -0.01f ? (at.y + reach - lowest) / -sunDirection.y : 1e4f;
        const Vector3 end = at + sunDirection * std::max(length, 0.0f);
        for (const Vector4& p : view)
            if (side(p, at) < -(reach + margin) && side(p, end) < -(reach + margin)) return;
        castsIntoView_[i] = 1;
        const Vector3 c = m.MultiplyPoint(at);
        const float cx = (c.x + 1) * half, cy = (c.y + 1) * half;
        x0 = std::min(x0, cx - reach * perMetreX);
        x1 = std::max(x1, cx + reach * perMetreX);
        y0 = std::min(y0, cy - reach * perMetreY);
        y1 = std::max(y1, cy + reach * perMetreY);
    });
    // A texel of margin on every side, within the map.
    auto texel = [&](float v, float margin) {
        return static_cast<int>(std::clamp(std::floor(v) + margin, 0.0f, static_cast<float>(size)));
    };
    TexelRect rect{texel(x0, -1), texel(y0, -1), texel(x1, 2), texel(y1, 2)};
    return rect.empty() ? TexelRect{} : rect;
}

void GlRenderer::MakeDepthMap(GLuint* fbo, GLuint& map, int size, bool compared) {
    if (!map) glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    // Floats: a software rasteriser reads them as they are stored, where 24-bit depth is unpacked texel by
    // texel in every lookup.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    if (compared) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!fbo) return;
    if (!*fbo) glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void GlRenderer::BlitToScreen(int width, int height) {
    if (intoWindow_) return;  // drawn there already
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = out_.width;
    height = out_.height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, out_.fbo);
    // The window's frame is read from its back buffer, before it is shown.
    if (intoWindow_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, topDown.data() + y * row);
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // pictures are opaque
    return topDown;
}

void GlRenderer::DrawCamera(Camera& camera, float aspect) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 proj = camera.ProjectionMatrix(aspect);
    const Matrix4x4 viewProj = proj * view;
    glDepthMask(GL_TRUE);
    // With batching the sky comes after the opaque meshes and fills only what they left uncovered;
    // drawn first it would be shaded under every building and road too.
    bool skyLater = false;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (RenderSettings::skybox()) {
                glClear(GL_DEPTH_BUFFER_BIT);
                if (batching_)
                    skyLater = true;
                else
                    DrawSky(camera, view, proj);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    cameraPos_ = camera.transform()->position();
    viewDetail_ = ViewDetail::Of(viewProj, proj, sceneHeight_);
    DrawOpaqueMeshes(viewProj);
    if (skyLater) DrawSky(camera, view, proj);
    DrawOrderedMeshes(viewProj);
    DrawEffects(camera, viewProj);
    DrawWorldCanvases(viewProj);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::DrawSky(Camera& camera, const Matrix4x4& view, const Matrix4x4& proj) {
    const Material& sky = *RenderSettings::skybox();
    // Only the camera's turn matters for the sky: it is infinitely far away.
    Matrix4x4 turn = view;
    turn.Set(0, 3, 0);
    turn.Set(1, 3, 0);
    turn.Set(2, 3, 0);
    const Matrix4x4 inv = (proj * turn).Inverse();
    ShaderProgram& s = core_.skyShader();
    s.Use();
    glUniformMatrix4fv(s.Uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
    const bool panoramic = sky.shader == "Skybox/Panoramic";
    glUniform1i(s.Uniform("uPanoramic"), panoramic ? 1 : 0);
    auto color = [&](const char* uniform, const char* property, Color fallback) {
        const Color c = sky.HasProperty(property) ? sky.GetColor(property) : fallback;
        glUniform4f(s.Uniform(uniform), c.r, c.g, c.b, c.a);
    };
    color("uTint", kColor, Color::white());
    color("uSky", "_SkyColor", camera.backgroundColor);
    color("uHorizon", "_HorizonColor", Color(0.8f, 0.85f, 0.9f, 1));
    color("uGround", "_GroundColor", Color(0.3f, 0.3f, 0.3f, 1));
    glUniform1f(s.Uniform("uExponent"), sky.GetFloat("_Exponent", 1));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, core_.TextureFor(sky.mainTexture()));
    glUniform1i(s.Uniform("uTex"), 0);
    // At the far plane: behind whatever is drawn already, in front of nothing.
    if (batching_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    core_.DrawFullScreen(stats_);
    glDepthMask(GL_TRUE);
}

void GlRenderer::CullBackFaces(bool on) {
    if (on && faceCulling_)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlRenderer::UseMeshProgram(const Matrix4x4& viewProj) {
    ShaderProgram& s = core_.meshShader(meshShadows_);
    const GlCore::MeshUniforms& u = core_.meshUniforms(meshShadows_);
    s.Use();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(u.tex, 0);
    const SceneLighting lighting = RenderSettings::Lighting();
    const Vector3 dir = lighting.sunDirection;
    const Color lc = lighting.sunColor, amb = lighting.ambient, fog = lighting.fogColor;
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(u.ambient, amb.r, amb.g, amb.b);
    glUniform3f(u.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
    glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
    glUniform1f(u.fogDensity, lighting.fogDensity);
    if (meshShadows_ != MeshShadows::None) {
        glUniform1i(u.shadowMap, 1);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowBox_.worldToMap.m);
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
        glUniform1f(u.shadowOffset, 1.5f * shadowBox_.texelWorld);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::UseSurface(const SurfaceKey& key, const std::shared_ptr<Texture>& texture) {
    const GlCore::MeshUniforms& u = core_.meshUniforms(meshShadows_);
    glUniform4f(u.color, key.color.r, key.color.g, key.color.b, key.color.a);
    glUniform1i(u.lit, key.lit ? 1 : 0);
    glUniform4f(u.texST, key.textureST.x, key.textureST.y, key.textureST.z, key.textureST.w);
    glUniform1f(u.worldTiling, key.worldTiling);
    glBindTexture(GL_TEXTURE_2D, core_.TextureFor(texture));
}

void GlRenderer::DrawOpaqueMeshes(const Matrix4x4& viewProj) {
    // Drawing plainly, the batches are kept for when batching is back, but not drawn.
    static const std::vector<MeshBatcher::StaticBatch> kNone;
    const std::vector<MeshBatcher::StaticBatch>& batches = batching_ ? batcher_.staticBatches() : kNone;
    if (batches.empty() && batcher_.opaqueGroups().empty()) return;
    // The static geometry (ground, roads, buildings) covers most of the view, much of it several times
    // over: its depth first, so the colour pass shades each pixel of it once. The nearest surface still
    // wins and, between surfaces at the same depth, the one drawn last, as without this pass.
    // The static batches' triangles all face out (see MeshBatcher): their back faces are never seen.
    CullBackFaces(true);
    if (!batches.empty()) {
        core_.CullStatic(viewProj);
        ShaderProgram& d = core_.depthShader();
        d.Use();
        glUniformMatrix4fv(core_.depthViewProj(), 1, GL_FALSE, viewProj.m);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (size_t i = 0; i < batches.size(); ++i) core_.DrawStatic(i, stats_);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    UseMeshProgram(viewProj);
    // Opaque surfaces replace what is behind them: blending would only cost time.
    glDisable(GL_BLEND);
    for (size_t i = 0; i < batches.size(); ++i) {
        UseSurface(batches[i].key, batches[i].texture);
        core_.DrawStatic(i, stats_);
    }
    // With batching, the moving shapes that cannot reach into the view are left out.
    const std::vector<MeshBatcher::Group>& groups = batcher_.opaqueGroups();
    passRanges_.clear();
    if (batching_) {
        core_.BeginPassList(viewProj);
        for (const MeshBatcher::Group& g : groups)
            passRanges_.push_back(core_.AddToPassList(g.shape, g.first, g.count, nullptr, viewDetail_));
        core_.UploadPassList();
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        const MeshBatcher::Group& g = groups[i];
        if (batching_ && passRanges_[i].count == 0) continue;
        CullBackFaces(!g.twoSided);
        UseSurface(g.key, g.texture);
        if (batching_) {
            uint32_t first = passRanges_[i].first;
            for (size_t cut = 0; cut < kMeshCuts; ++cut) {
                const uint32_t count = passRanges_[i].byCut[cut];
                core_.DrawInstances(g.shape, first, count, stats_, static_cast<MeshCut>(cut),
                                    GlCore::InstanceList::Pass);
                first += count;
            }
        } else {
            DrawGroup(g);
        }
    }
    CullBackFaces(false);
}

void GlRenderer::DrawGroup(const MeshBatcher::Group& g) {
    const std::vector<MeshBatcher::Instance>& instances = batcher_.instances();
    // The finest cut any of them needs.
    MeshCut cut = g.fineCut || g.first + g.count > instances.size() ? MeshCut::Fine : MeshCut::Coarse;
    for (uint32_t i = g.first; cut != MeshCut::Fine && i < g.first + g.count; ++i)
        cut = std::min(cut, core_.CutFor(g.shape, instances[i], viewDetail_));
    core_.DrawInstances(g.shape, g.first, g.count, stats_, cut);
}

void GlRenderer::DrawOrderedMeshes(const Matrix4x4& viewProj) {
    if (batcher_.orderedGroups().empty()) return;
    UseMeshProgram(viewProj);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const MeshBatcher::Group& g : batcher_.orderedGroups()) {
        CullBackFaces(!g.twoSided);
        UseSurface(g.key, g.texture);
        DrawGroup(g);
    }
    CullBackFaces(false);
}

void GlRenderer::DrawEffects(Camera& camera, const Matrix4x4& viewProj) {
    Engine& engine = Engine::Current();
    const Vector3 camRight = camera.transform()->right(), camUp = camera.transform()->up();
    const Vector3 camPos = camera.transform()->position();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    core_.BeginBatch(viewProj, BlendMode::Alpha);

    // Straight from the engine's kept list of particle systems: drawing makes and destroys nothing.
    engine.ForEachObjectOfType<ParticleSystem>([&](ParticleSystem* ps) {
        if (!ps->enabled() || ps->particles().empty()) return false;
        const Material* m = ps->material.get();
        core_.SetBlend(IsAdditive(m) ? BlendMode::Additive : BlendMode::Alpha, stats_);
        const GLuint tex = m && m->mainTexture() ? core_.TextureFor(m->mainTexture()) : core_.softDot();
        const Color tint = m ? m->color : Color::white();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const Vector3 c = ps->WorldPosition(p);
            const float h = ps->CurrentSize(p) * 0.5f;
            const Color col = ps->CurrentColor(p) * tint;
            const Vector3 r = camRight * h, u = camUp * h;
            core_.BatchQuad(tex, Vert(c - r - u, 0, 0, col), Vert(c + r - u, 1, 0, col), Vert(c + r + u, 1, 1, col),
                            Vert(c - r + u, 0, 1, col));
        }
        return false;
    });

    // Trails and lines: strips whose width faces the camera.
    auto strip = [&](const std::vector<Vector3>& pts, auto widthAt, auto colorAt, const Material* m) {
        if (pts.size() < 2) return;
        core_.SetBlend(IsAdditive(m) ? BlendMode::Additive : BlendMode::Alpha, stats_);
        const GLuint tex = m ? core_.TextureFor(m->mainTexture()) : core_.white();
        const Color tint = m ? m->color : Color::white();
        std::vector<Vector3> side(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vector3 along = (pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
            Vector3 s = Vector3::Cross(along, (camPos - pts[i]).normalized()).normalized();
            if (s.sqrMagnitude() < 1e-6f) s = camRight;
            side[i] = s * (widthAt(i) * 0.5f);
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const float v0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
            const float v1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
            const Color c0 = colorAt(i) * tint, c1 = colorAt(i + 1) * tint;
            core_.BatchQuad(tex, Vert(pts[i] - side[i], v0, 0, c0), Vert(pts[i + 1] - side[i + 1], v1, 0, c1),
                            Vert(pts[i + 1] + side[i + 1], v1, 1, c1), Vert(pts[i] + side[i], v0, 1, c0));
        }
    };
    const double now = engine.clock().time;
    for (TrailRenderer* t : engine.FindObjectsOfType<TrailRenderer>()) {
        if (!t->enabled() || t->points().size() < 2) continue;
        std::vector<Vector3> pts;
        std::vector<float> age;  // 0 at the object, 1 at the end of life
        for (auto it = t->points().rbegin(); it != t->points().rend(); ++it) {
            pts.push_back(it->position);
            age.push_back(t->time > 0 ? Mathf::Clamp01(static_cast<float>(now - it->born) / t->time) : 1);
        }
        strip(
            pts, [&](size_t i) { return Mathf::Lerp(t->startWidth, t->endWidth, age[i]); },
            [&](size_t i) { return Color::Lerp(t->startColor, t->endColor, age[i]); }, t->sharedMaterial().get());
    }
    for (LineRenderer* l : engine.FindObjectsOfType<LineRenderer>()) {
        if (!l->enabled()) continue;
        const std::vector<Vector3> pts = l->WorldPositions();
        const float n = static_cast<float>(std::max<size_t>(pts.size(), 2) - 1);
        strip(
            pts, [&](size_t i) { return Mathf::Lerp(l->startWidth, l->endWidth, static_cast<float>(i) / n); },
            [&](size_t i) { return Color::Lerp(l->startColor, l->endColor, static_cast<float>(i) / n); },
            l->sharedMaterial().get());
    }
    core_.Flush(stats_);
    glDepthMask(GL_TRUE);
}

}  // namespace mm::render
