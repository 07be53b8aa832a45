/*
 * Builds the interface objects for ads and runs the countdown of a full-screen ad. BuildAdPanel
 * puts together a canvas with its texts and close button and hands them to a panel component,
 * whose Update counts down and refreshes the text and button each frame until time is up. The
 * close button calls back into AdsMediation, which owns the closing and the events. Banner strips
 * share one canvas and are placed by a single function, used both for new strips and for moving
 * old ones.
 */
#include "platform/packages/AdsMediationPanels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mm {
namespace {

constexpr int kUiLayer = 5;

// A null parent makes a root object. The layer is set on each object here, so new interface parts
// should be created through this function.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->layer = kUiLayer;
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// A rectangle anchored to the parent's anchor box, placed by its pivot.
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Text* AddText(GameObject* go, std::string text, int fontSize, Color color, bool bold = false) {
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = TextAnchor::MiddleCenter;
    // Text takes no pointer hits, so a press on the "Close" label reaches the button behind it.
    t->raycastTarget = false;
    return t;
}

GameObject* CanvasRoot(const std::string& name) {
    GameObject* root = Child(nullptr, name);
    Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kAdsCanvasOrder;
    // The canvas outlives scene changes, so an ad stays up until it is closed or the package is
    // reset.
    Engine::Current().DontDestroyOnLoad(root);
    return root;
}

Vector2 SizeOf(BannerSize) {
    return {320, 50};
}

}  // namespace

void AdsMediationAdPanel::Update() {
    // The frame that crosses zero still refreshes: 0.01 s left minus a 0.02 s frame gives -0.01,
    // which shows the final text and enables the button. Later frames do nothing.
    if (secondsLeft > 0) {
        secondsLeft -= Time::unscaledDeltaTime();
        Refresh();
    }
}

void AdsMediationAdPanel::Refresh() {
    // Rounded up, so 4.2 s shows 5 and 0 appears just when the time has run out; the clamp turns a
    // small negative rest into 0.
    const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    const bool rewarded = kind == AdKind::Rewarded;
    std::string line;
    if (whole > 0)
        line = (rewarded ? "Reward in " : "Close in ") + std::to_string(whole);
    else
        line = rewarded ? "Reward earned" : "";
    if (Text* t = countdown.Get()) t->text = line;
    // A rewarded video may be skipped (without its reward); an interstitial closes after its countdown.
    if (Button* b = closeButton.Get()) b->interactable = rewarded || whole == 0;
}

void AdsMediationAdPanel::Describe(TypeInfo<AdsMediationAdPanel>& t) {
    t.Base<Behaviour>().Field("secondsLeft", &AdsMediationAdPanel::secondsLeft);
}

GameObject* BuildAdPanel(AdKind kind, const std::string& networkName, float adSeconds) {
    Engine& engine = Engine::Current();
    // Must be matched by EndBatch below; an early return added between them would leave the batch
    // open.
    engine.BeginBatch();
    GameObject* root = CanvasRoot("AdsMediationAd");

    GameObject* background = Child(root, "Background");
    Place(background, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    background->AddComponent<Image>()->color = Color(0.08f, 0.09f, 0.12f, 0.97f);  // blocks the game below

    GameObject* title = Child(root, "Title");
    // The anchors span the full width, so the size is relative to it: -80 leaves 40 units free on
    // each side.
    Place(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 90}, {-80, 80});
    AddText(title, "Test ad \xE2\x80\x94 " + networkName, 44, Color::white(), true);

    GameObject* kindLine = Child(root, "Kind");
    Place(kindLine, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 20}, {-80, 50});
    AddText(kindLine, kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial", 28, Color(0.75f, 0.8f, 0.88f));

    GameObject* countdown = Child(root, "Countdown");
    Place(countdown, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -50}, {-80, 50});
    Text* countdownText = AddText(countdown, "", 30, Color(1, 0.85f, 0.3f));

    GameObject* close = Child(root, "CloseButton");
    // Anchors and pivot are all the top right corner, so the button's own corner sits 24 units in
    // from the screen's.
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {180, 70});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->color = Color(0.85f, 0.25f, 0.22f);
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = closeImage;
    // Captures nothing and goes through the package, since CloseAd destroys the panel that holds
    // this button.
    button->onClick.AddListener([] { AdsMediation::Get().CloseAd(); });
    GameObject* label = Child(close, "Label");
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(label, "Close", 28, Color::white(), true);

    auto* panel = root->AddComponent<AdsMediationAdPanel>();
    panel->kind = kind;
    // A negative countdown becomes 0, which makes the ad closable from the start.
    panel->secondsLeft = std::max(adSeconds, 0.0f);
    panel->countdown = countdownText;
    panel->closeButton = button;
    // The first frame shows the full countdown already.
    if (Text* t = panel->countdown.Get()) {
        // Uses the same rounding and wording as Refresh; a change to either has to be made in
        // both, or the text jumps on the first update.
        const int whole = static_cast<int>(std::ceil(panel->secondsLeft));
        if (whole > 0)
            t->text = (kind == AdKind::Rewarded ? "Reward in " : "Close in ") + std::to_string(whole);
        else
            t->text = kind == AdKind::Rewarded ? "Reward earned" : "";
    }
    // Matches the rule in Refresh: rewarded ads can be closed at any time, interstitials when no
    // time is left.
    button->interactable = kind == AdKind::Rewarded || panel->secondsLeft <= 0;
    engine.EndBatch();
    return root;
}

GameObject* BuildBannerCanvas() {
    return CanvasRoot("AdsMediationBanners");
}

void PlaceBannerStrip(GameObject* strip, BannerPosition position, BannerSize size) {
    auto* rt = strip->GetComponent<RectTransform>();
    // A strip fresh from Child gets its rectangle here; one being moved keeps the rectangle it
    // has.
    if (!rt) rt = strip->AddComponent<RectTransform>();
    Vector2 corner{0.5f, 0};
    switch (position) {
        case BannerPosition::Top:
            corner = {0.5f, 1};
            break;
        case BannerPosition::Bottom:
            corner = {0.5f, 0};
            break;
        case BannerPosition::TopLeft:
            corner = {0, 1};
            break;
        case BannerPosition::TopRight:
            corner = {1, 1};
            break;
        case BannerPosition::BottomLeft:
            corner = {0, 0};
            break;
        case BannerPosition::BottomRight:
            corner = {1, 0};
            break;
    }
    // One point serves as both anchors and the pivot, so no offset is needed: {1, 0} puts the
    // strip's bottom right corner on the canvas's bottom right corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = corner;
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = SizeOf(size);
}

GameObject* BuildBannerStrip(GameObject* root, const std::string& networkName, BannerPosition position,
                             BannerSize size) {
    GameObject* strip = Child(root, "Banner " + networkName);
    PlaceBannerStrip(strip, position, size);
    auto* image = strip->AddComponent<Image>();
    image->color = Color(0.16f, 0.5f, 0.75f);
    GameObject* label = Child(strip, "Label");
    // Stretched over the whole strip, so the centred text follows when the strip is moved or
    // resized.
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(label, "Test banner \xE2\x80\x94 " + networkName, 18, Color::white(), true);
    return strip;
}

}  // namespace mm
