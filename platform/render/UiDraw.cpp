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
        return std::static_pointer_cast<Texture>(
            detail::LoadAssetCached(file, typeid(Texture),
                                    [](const std::string& p) { return std::shared_ptr<void>(Texture::LoadAsset(p)); }));
    } catch (const ContentError& e) {
        if (reported.insert(file).second) LogWarning(std::string("sprite not drawn: ") + e.what());
        return nullptr;
    }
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
    core_.BeginBatch(ortho, BlendMode::Alpha);
    std::optional<Rect> scissor;  // the clip in force for what is batched
    for (Graphic* g : uiGraphics_) {
        const Canvas* canvas = g->canvas();
        if (!canvas || canvas->renderMode == RenderMode::WorldSpace || !g->rectTransform()) continue;
        const Rect rect = g->rectTransform()->GetWorldRect(screen);
        // Content of a scroll view shows only inside its viewport; what lies wholly outside is skipped.
        const std::optional<Rect> clip = ScrollRect::ClipRectOf(g->gameObject(), screen);
        if (clip && !clip->Overlaps(rect)) continue;
        if (clip != scissor) {
            core_.Flush(stats_);
            SetScissor(clip);
            scissor = clip;
        }
        DrawGraphic(*g, rect, canvas->ScaleFactor(screen), 1);
    }
    core_.Flush(stats_);
    SetScissor(std::nullopt);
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
    const Canvas* current = nullptr;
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
            core_.Flush(stats_);
            Matrix4x4 toPivot;
            toPivot.Set(0, 3, -pivot.x * size.x);
            toPivot.Set(1, 3, -pivot.y * size.y);
            core_.BeginBatch(viewProj * canvas->transform()->localToWorldMatrix() * toPivot, BlendMode::Alpha);
            current = canvas;
        }
        // Text is rasterised at four times its unit size, so it stays sharp when seen from close by.
        DrawGraphic(*g, g->rectTransform()->GetCanvasRect(size), 1, 4);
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
    GLuint tex = core_.white();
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
            core_.BatchQuad(tex, vertex({p.x, p.y}, {t.x, t.y}), vertex({p.xMax(), p.y}, {t.xMax(), t.y}),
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
        core_.BatchTriangle(tex, vertex(polygon[0], uv(polygon[0])), vertex(polygon[i], uv(polygon[i])),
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
    for (const PlacedGlyph& g : glyphs)
        core_.BatchQuad(font->texture(), UiVert({g.x0 * k, g.y0 * k}, {g.u0, g.v0}, color),
                        UiVert({g.x1 * k, g.y0 * k}, {g.u1, g.v0}, color),
                        UiVert({g.x1 * k, g.y1 * k}, {g.u1, g.v1}, color),
                        UiVert({g.x0 * k, g.y1 * k}, {g.u0, g.v1}, color));
}

}  // namespace mm::render
