// The UI part of GlRenderer: screen-space canvases, their images and texts in drawing order.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSubsystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/UiGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"

namespace mm::render {
namespace {

BatchVertex UiVert(Vector2 p, Vector2 uv, Color c) {
    return {p.x, p.y, 0, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

// True while the mouse pointer holds the control's object down.
bool HeldByPointer(const Selectable& s) {
    InputSubsystem* input = InputSubsystem::Current();
    return input && input->pointer().held() == s.gameObject();
}

// The state tint of a control whose target graphic this is (white when it is no control's): pressed
// while the pointer holds it, disabled when it is not interactable, else normal.
Color ControlTint(const Graphic& g) {
    for (const Transform* t = g.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
            if (s->targetGraphic.Get() != &g) continue;
            if (!s->isActiveAndEnabled()) return s->colors.normalColor;
            if (s->IsInteractable() && HeldByPointer(*s)) return s->colors.pressedColor;
            return s->StateColor();
        }
        if (t != g.transform()) break;  // the control sits on the graphic's object or just above it
    }
    return Color::white();
}

// Sprite pictures: their own texture when made in code, else by their PNG's content path; a broken file
// is reported once and drawn as a white block.
std::shared_ptr<Texture> SpriteTexture(const Sprite& sprite) {
    if (sprite.texture) return sprite.texture;
    static std::unordered_set<std::string> reported;
    const std::string& file = sprite.picture.empty() ? sprite.path : sprite.picture;
    if (sprite.kind != SpriteKind::Picture || file.empty()) return nullptr;
    try {
        return std::static_pointer_cast<Texture>(detail::LoadAssetCached(
            file, typeid(Texture), [](const std::string& p) { return std::shared_ptr<void>(Texture::LoadAsset(p)); }));
    } catch (const ContentError& e) {
        if (reported.insert(file).second) LogWarning(std::string("sprite not drawn: ") + e.what());
        return nullptr;
    }
}

// A glyph sprite: its character as large as fits in the rectangle, centred, in one colour.
void DrawGlyphSprite(UiMesh& mesh, Fonts& fonts, const Sprite& sprite, const Rect& r, Color color) {
    if (color.a <= 0) return;
    const float side = std::min(r.width, r.height);
    const FontAtlas* font = fonts.Get(false, static_cast<int>(std::lround(side)));
    if (!font || side <= 0) return;
    std::vector<PlacedGlyph> glyphs;
    font->Place(sprite.glyph, 0, 0, glyphs);
    if (glyphs.empty()) return;
    // Centre the glyphs' own box (not the line's) in the rectangle, shrunk to fit.
    float x0 = glyphs[0].x0, y0 = glyphs[0].y0, x1 = glyphs[0].x1, y1 = glyphs[0].y1;
    for (const PlacedGlyph& g : glyphs) {
        x0 = std::min(x0, g.x0), y0 = std::min(y0, g.y0), x1 = std::max(x1, g.x1), y1 = std::max(y1, g.y1);
    }
    const float k = std::min(1.0f, std::min(r.width / std::max(1.0f, x1 - x0), r.height / std::max(1.0f, y1 - y0)));
    const float ox = r.x + (r.width - (x1 - x0) * k) / 2 - x0 * k, oy = r.y + (r.height - (y1 - y0) * k) / 2 - y0 * k;
    for (const PlacedGlyph& g : glyphs)
        mesh.Quad(font->texture(), UiVert({ox + g.x0 * k, oy + g.y0 * k}, {g.u0, g.v0}, color),
                  UiVert({ox + g.x1 * k, oy + g.y0 * k}, {g.u1, g.v0}, color),
                  UiVert({ox + g.x1 * k, oy + g.y1 * k}, {g.u1, g.v1}, color),
                  UiVert({ox + g.x0 * k, oy + g.y1 * k}, {g.u0, g.v1}, color));
}

}  // namespace

void GlRenderer::DrawUi(Vector2 screen) {
    Matrix4x4 ortho;
    ortho.Set(0, 0, 2 / screen.x);
    ortho.Set(1, 1, 2 / screen.y);
    ortho.Set(2, 2, -1);
    ortho.Set(0, 3, -1);
    ortho.Set(1, 3, -1);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Every graphic's triangles first, then into the batch a run of one texture and clip at a time (or
    // in their own order when drawing plainly).
    uiMesh_.Clear(core_.white());
    uiClips_.clear();
    for (Graphic* g : uiGraphics_) {
        const Canvas* canvas = g->canvas();
        if (!canvas || canvas->renderMode == RenderMode::WorldSpace || !g->rectTransform()) continue;
        const Rect rect = g->rectTransform()->GetWorldRect(screen);
        // Content of a scroll view shows only inside its viewport; what lies wholly outside is skipped.
        const std::optional<Rect> clip = ScrollRect::ClipRectOf(g->gameObject(), screen);
        if (clip && !clip->Overlaps(rect)) continue;
        uiMesh_.BeginGraphic(UiClipIndex(clip));
        DrawGraphic(*g, rect, canvas->ScaleFactor(screen), 1);
    }
    const std::vector<UiBatchItem>& pieces = uiMesh_.pieces();
    core_.BeginBatch(ortho, BlendMode::Alpha);
    uint32_t scissor = 0;  // the clip in force for what is batched
    auto batch = [&](uint32_t i) {
        if (pieces[i].clip != scissor) {
            core_.Flush(stats_);
            scissor = pieces[i].clip;
            SetScissor(scissor ? std::optional<Rect>(uiClips_[scissor - 1]) : std::nullopt);
        }
        uiMesh_.Batch(i, core_);
    };
    if (batching_) {
        for (uint32_t i : uiOrder_.Order(pieces)) batch(i);
    } else {
        for (uint32_t i = 0; i < pieces.size(); ++i) batch(i);
    }
    core_.Flush(stats_);
    SetScissor(std::nullopt);
}

uint32_t GlRenderer::UiClipIndex(const std::optional<Rect>& clip) {
    if (!clip) return 0;
    const auto known = std::find(uiClips_.begin(), uiClips_.end(), *clip);
    if (known != uiClips_.end()) return static_cast<uint32_t>(known - uiClips_.begin()) + 1;
    uiClips_.push_back(*clip);
    return static_cast<uint32_t>(uiClips_.size());
}

void GlRenderer::SetScissor(const std::optional<Rect>& clip) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels whose centres lie inside the clip, as the triangles themselves are filled.
    const PixelBox box = ScissorPixels(*clip);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
}

void GlRenderer::DrawWorldCanvases(const Matrix4x4& viewProj) {
    // Batched, the canvases' triangles are carried into the world here and share draws across canvases
    // (a health bar over every enemy costs no draw of its own); plainly, each canvas is a batch drawn
    // through its own matrix. Either way they go in the same order.
    const Canvas* current = nullptr;
    Matrix4x4 toWorld;
    glDepthMask(GL_FALSE);
    for (Graphic* g : uiGraphics_) {
        const Canvas* canvas = g->canvas();
        if (!canvas || canvas->renderMode != RenderMode::WorldSpace || !g->rectTransform()) continue;
        // A world canvas is a rectangle of its own size in canvas units, placed by its transform: the
        // units become metres times the transform's scale, the pivot at the object's position.
        const auto* root = canvas->gameObject()->GetComponent<RectTransform>();
        const Vector2 size = root ? root->sizeDelta : Vector2(100, 100);
        const Vector2 pivot = root ? root->pivot : Vector2(0.5f, 0.5f);
        if (canvas != current) {
            Matrix4x4 toPivot;
            toPivot.Set(0, 3, -pivot.x * size.x);
            toPivot.Set(1, 3, -pivot.y * size.y);
            toWorld = canvas->transform()->localToWorldMatrix() * toPivot;
            if (!batching_ || !current) {
                core_.Flush(stats_);
                core_.BeginBatch(batching_ ? viewProj : viewProj * toWorld, BlendMode::Alpha);
            }
            current = canvas;
        }
        // Text is rasterised at four times its unit size, so it stays sharp when seen from close by.
        uiMesh_.Clear(core_.white());
        DrawGraphic(*g, g->rectTransform()->GetCanvasRect(size), 1, 4);
        for (uint32_t i = 0; i < uiMesh_.pieces().size(); ++i) {
            if (batching_)
                uiMesh_.Batch(i, core_, toWorld);
            else
                uiMesh_.Batch(i, core_);
        }
    }
    core_.Flush(stats_);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawGraphic(Graphic& g, const Rect& rect, float scale, float textOversample) {
    if (auto* image = dynamic_cast<Image*>(&g))
        DrawImage(*image, rect, scale);
    else if (auto* text = dynamic_cast<Text*>(&g))
        DrawText(*text, rect, scale, textOversample);
}

void GlRenderer::DrawImage(Image& image, Rect r, float scale) {
    Color color = image.DrawColor() * ControlTint(image);
    if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const Sprite* sprite = image.activeSprite().get();
    GLuint tex = 0;  // plain white
    if (sprite && sprite->kind == SpriteKind::Glyph) {
        if (fontsLoaded_) DrawGlyphSprite(uiMesh_, fonts_, *sprite, r, color * sprite->color);
        return;
    }
    if (sprite) {
        if (sprite->kind == SpriteKind::Solid)
            color = color * sprite->color;
        else if (auto t = SpriteTexture(*sprite))
            tex = core_.TextureFor(t);
    }
    auto vertex = [&](Vector2 p, Vector2 uv) { return UiVert(p, uv, color); };
    // Sliced and tiled images are quads cut from the sprite; without a sprite they are a plain block.
    const bool cut = image.type == ImageType::Sliced || image.type == ImageType::Tiled;
    if (cut && sprite) {
        const std::vector<UiQuad> quads = image.type == ImageType::Sliced
                                              ? SlicedQuads(r, sprite->size, sprite->border, scale)
                                              : TiledQuads(r, sprite->size, sprite->border, scale);
        for (const UiQuad& q : quads) {
            const Rect& p = q.rect;
            const Rect& t = q.uv;
            uiMesh_.Quad(tex, vertex({p.x, p.y}, {t.x, t.y}), vertex({p.xMax(), p.y}, {t.xMax(), t.y}),
                         vertex({p.xMax(), p.yMax()}, {t.xMax(), t.yMax()}), vertex({p.x, p.yMax()}, {t.x, t.yMax()}));
        }
        return;
    }
    if (sprite && image.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0)
        r = FitAspect(r, sprite->size.x / sprite->size.y);
    const float fill = image.type == ImageType::Filled ? image.fillAmount() : 1;
    if (fill <= 0) return;
    const std::vector<Vector2> polygon =
        image.type == ImageType::Filled
            ? FilledShape(r, image.fillMethod, image.fillOrigin, image.fillClockwise, fill)
            : std::vector<Vector2>{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    auto uv = [&](Vector2 p) { return Vector2((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
    // Every shape is convex around its first point: a fan.
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        uiMesh_.Triangle(tex, vertex(polygon[0], uv(polygon[0])), vertex(polygon[i], uv(polygon[i])),
                         vertex(polygon[i + 1], uv(polygon[i + 1])));
}

void GlRenderer::DrawText(Text& text, const Rect& rect, float scale, float oversample) {
    if (!fontsLoaded_ || text.text.empty()) return;
    // Layout happens `oversample` times larger, with a font of that size, and the glyphs shrink back.
    const Rect r{rect.x * oversample, rect.y * oversample, rect.width * oversample, rect.height * oversample};
    const FontAtlas* font =
        fonts_.Get(text.bold, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale * oversample)));
    if (!font) return;
    const Color color = text.DrawColor() * ControlTint(text);
    if (color.a <= 0) return;
    const std::vector<std::string> lines = WrapLines(*font, text.text, r.width);
    std::vector<PlacedGlyph> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLinePlacement at = PlaceTextLine(r, text.alignment, font->Measure(lines[i]), font->lineHeight(),
                                                   font->ascent(), static_cast<int>(i), static_cast<int>(lines.size()));
        font->Place(lines[i], std::round(at.x), std::round(at.baseline), glyphs);
    }
    const float k = 1 / oversample;
    auto batch = [&](Vector2 offset, Color c) {
        for (const PlacedGlyph& g : glyphs)
            uiMesh_.Quad(font->texture(), UiVert({g.x0 * k + offset.x, g.y0 * k + offset.y}, {g.u0, g.v0}, c),
                         UiVert({g.x1 * k + offset.x, g.y0 * k + offset.y}, {g.u1, g.v0}, c),
                         UiVert({g.x1 * k + offset.x, g.y1 * k + offset.y}, {g.u1, g.v1}, c),
                         UiVert({g.x0 * k + offset.x, g.y1 * k + offset.y}, {g.u0, g.v1}, c));
    };
    // Light text on the screen stands on whatever the camera shows behind it (sky, buildings, roads):
    // a soft dark shadow below and to the right keeps it readable everywhere. It shares the glyphs' batch.
    const float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    if (oversample == 1 && luminance > 0.55f) {
        const float d = std::max(1.0f, std::round(static_cast<float>(text.fontSize) * scale / 14));
        batch({d, -d}, Color(0, 0, 0, 0.55f * color.a));
    }
    batch({0, 0}, color);
}

}  // namespace mm::render
