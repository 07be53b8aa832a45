// The in-house promotion: the promotion-service request and picture downloads, the promotion screen
// and the promotion icon. Requests run on worker threads; their results are taken over on the main
// loop by routines that wait for them, so the data changes only between frames' callbacks.
#include <algorithm>

#include "ads/AdqCaller.h"
#include "ads/PromotionReply.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/WebOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// A reply goes into the log as at most one readable line.
std::string Printable(const std::string& text) {
    // Text over 300 bytes is cut and marked, so 301 bytes come out as 300 plus three dots. Control
    // characters, line breaks included, become question marks, which keeps a reply from spreading
    // over several log lines.
    constexpr size_t kMax = 300;
    std::string out;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative, count
    // as below 0x20 and turn every non-ASCII letter into question marks.
    for (char c : text.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > kMax) out += "...";
    return out;
}

void OpenLink(const mm::Ref<AdqCaller>& self) {
    if (AdqCaller* c = self.Get())
        if (c->_handler) mm::OpenURL(c->_handler->_url);  // read when tapped; refuses anything but http(s)
}

}  // namespace

// Turns the settings into the units a request takes, so 5 seconds become 5000 ms. The flag picks
// only the byte limit: by default 4194304 for a picture and 65536 for a reply.
Adq::WebLimits AdqCaller::Limits(bool picture) const {
    const Adq::AdsSettings& s = Adq::AdsSettings::Current();
    Adq::WebLimits limits;
    limits.connectTimeoutMs = static_cast<long>(s.connectTimeoutSeconds * 1000);
    limits.totalTimeoutMs = static_cast<long>(s.requestTimeoutSeconds * 1000);
    limits.maxBytes = static_cast<size_t>(picture ? s.maxPictureBytes : s.maxReplyBytes);
    return limits;
}

// Awake calls this before Start has checked _handler, so a missing asset is passed over quietly
// here. With useServerConfig off, the asset's own pictures and link remain the promotion.
void AdqCaller::LoadData() {
    if (!_handler || !_handler->useServerConfig) return;
    const mm::Ref<AdqCaller> self(this);
    StartCoroutine(GetGameInfo(_handler->PackageName, _handler->GameName, _handler->_platform,
                               [self](const Adq::WebResult& reply) {
                                   if (AdqCaller* c = self.Get()) c->OnGameInfo(reply);
                               }));
}

// The strings and the callback are taken by value because the routine outlives the call that
// starts it; references could dangle once it resumes. The callback also runs for a failed request,
// but not when the address is refused.
mm::Routine AdqCaller::GetGameInfo(std::string packageName, std::string GameName, Adq::DataHandler::Platforms platform,
                                   std::function<void(const Adq::WebResult&)> completed) {
    const std::string url = Adq::DataHandler::dburl;
    if (!mm::IsOpenableUrl(url)) {
        ShowLog("Promotion service address is not an http or https address: \"" + Printable(url) +
                "\"; the current promotion stays");
        co_return;
    }
    std::shared_ptr<Adq::WebRequest> request =
        Adq::WebRequest::PostForm(url,
                                  {{"packagename", packageName},
                                   {"gamename", GameName},
                                   {"platform", Adq::DataHandler::PlatformNumber(platform)}},
                                  Limits(false));
    // Raised once the request exists and lowered as soon as the wait ends, before the callback
    // runs. The count can therefore touch 0 between the reply and the picture downloads that
    // follow from it.
    ++inFlight_;
    // A named awaiter: g++ 12 destroys captures of a lambda temporary inside co_await twice.
    mm::RoutineAwaiter answered = mm::WaitUntil([request] { return request->isDone(); });
    co_await answered;
    --inFlight_;
    // This refers into the request, which the routine's own shared pointer keeps alive until the
    // callback has returned.
    const Adq::WebResult& reply = request->result();
    ShowLog(reply.ok ? Printable(reply.body) : "Promotion service request failed: " + reply.error);
    completed(reply);
}

void AdqCaller::OnGameInfo(const Adq::WebResult& reply) {
    if (!reply.ok || !_handler) return;  // logged by GetGameInfo; the current promotion stays
    Adq::PromotionReply read = Adq::ReadPromotionReply(reply.body);
    for (const std::string& note : read.notes) ShowLog(note);
    const mm::Ref<AdqCaller> self(this);
    // Icon, picture and link are each optional and applied on their own. A reply with only a link
    // changes _url and leaves both pictures as they were.
    if (read.iconUrl) {
        StartCoroutine(LoadSprite(*read.iconUrl, [self](std::shared_ptr<mm::Sprite> sprite) {
            if (AdqCaller* c = self.Get()) c->_handler->_icon = std::move(sprite);
        }));
    }
    if (read.pictureUrl) {
        StartCoroutine(LoadSprite(*read.pictureUrl, [self](std::shared_ptr<mm::Sprite> sprite) {
            if (AdqCaller* c = self.Get()) {
                c->_handler->_interstitial = std::move(sprite);
                // Set only for a downloaded picture. ShowCP does not consult it; it tests the
                // picture itself, so one from the asset can be shown while this is still false.
                c->CP.isLoaded = true;
            }
        }));
    }
    // The link is taken at once, before either picture has arrived.
    if (read.link) _handler->_url = std::move(*read.link);
}

// The callback runs only with a usable picture. Every failure ends in a log line here, so callers
// need no error path.
mm::Routine AdqCaller::LoadSprite(std::string url, std::function<void(std::shared_ptr<mm::Sprite>)> completed) {
    std::shared_ptr<Adq::WebRequest> request =
        Adq::WebRequest::GetPicture(url, Limits(true), Adq::AdsSettings::Current().maxPictureSide);
    ++inFlight_;
    // A named awaiter: g++ 12 destroys captures of a lambda temporary inside co_await twice.
    mm::RoutineAwaiter answered = mm::WaitUntil([request] { return request->isDone(); });
    co_await answered;
    --inFlight_;
    Adq::WebResult result = request->TakeResult();
    // A request can succeed without yielding a picture, so both are tested before the picture is
    // dereferenced below.
    if (!result.ok || !result.picture) {
        ShowLog("Promotion picture " + Printable(url) + " was not used (" + result.error +
                "); the current picture stays");
        co_return;
    }
    completed(Adq::MakeSprite(std::move(*result.picture), url));
}

// ---------------------------------------------------------------- promotion screen

void AdqCaller::ShowCP(int sequence) {
    if (!_handler) throw mm::MissingReference("AdqCaller: _handler is not set");
    if (!_handler->_interstitial) return;  // no picture: nothing to promote
    // Start fills CP.CP, so this needs Start to have run.
    mm::GameObject& screen = *CP.CP;
    // The layout of the prefab is fixed by position: the first child of the screen's first child
    // carries the picture, and its children 0 and 1 are the open and close buttons. The check
    // below notices a missing component, but not two buttons in swapped order.
    mm::Transform* content = screen.transform()->GetChild(0)->GetChild(0);
    auto* picture = content->gameObject()->GetComponent<mm::Image>();
    auto* open = content->GetChild(0)->gameObject()->GetComponent<mm::Button>();
    auto* close = content->GetChild(1)->gameObject()->GetComponent<mm::Button>();
    if (!picture || !open || !close)
        throw mm::MissingReference(
            "AdqCaller: the promotion screen lacks its picture image or its open and close buttons");
    picture->sprite = _handler->_interstitial;
    const mm::Ref<AdqCaller> self(this);
    // The same buttons serve every showing. Without clearing them, a second showing would open the
    // link twice per tap and run CloseCP for the earlier sequence too.
    open->onClick.RemoveAllListeners();
    open->onClick.AddListener([self] { OpenLink(self); });
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self, sequence] {
        if (AdqCaller* c = self.Get()) c->CloseCP(sequence);
    });
    screen.SetActive(true);
    // Must be read before the time scale is set to 0 below, and only on the first showing. A
    // repeated ShowCP would otherwise see its own 0, take it for a paused game, and CloseCP would
    // leave play frozen.
    if (!showingCP) pausedBeforeCP_ = mm::Time::timeScale() == 0;
    showingCP = true;
    HideBanner();
    mm::Time::SetTimeScale(0);
}

void AdqCaller::CloseCP(int sequence) {
    // A game that is paused by its own menu stays paused; otherwise play goes on.
    const bool gamePaused = pausedBeforeCP_ || (GamePaused && GamePaused());
    if (!gamePaused) mm::Time::SetTimeScale(1);
    if (mm::GameObject* screen = CP.CP.Get()) screen->SetActive(false);
    // Cleared before ShowBanner, which returns at once while it is set. The sequence is the one
    // captured when the screen was shown, so that screen's banner comes back.
    showingCP = false;
    pausedBeforeCP_ = false;
    ShowBanner(sequence);
}

// ---------------------------------------------------------------- promotion icon

void AdqCaller::ShowIconAd(mm::GameObject* icon, int sequenceIndex) {
    if (!icon) throw mm::MissingReference("AdqCaller.ShowIconAd: no icon object");
    const Adq::Scenes* s = SequenceAt(sequenceIndex, "ShowIconAd");
    // The order of the tests matters: SequenceAt returns a sequence only when _handler is set, so
    // _handler can be dereferenced once s is known to be non-null.
    if (!s || !s->_icon._enable || !_handler->_icon) {
        icon->SetActive(false);
        return;
    }
    icon->SetActive(true);
    // The image must already be on the object, whereas a missing rectangle is skipped and a
    // missing button is added.
    icon->RequireComponent<mm::Image>("Image for AdqCaller.ShowIconAd").sprite = _handler->_icon;
    if (auto* rect = icon->GetComponent<mm::RectTransform>()) rect->sizeDelta = s->_icon._size;
    auto* button = icon->GetComponent<mm::Button>();
    if (!button) button = icon->AddComponent<mm::Button>();
    // Leaves exactly one listener however often the icon is shown; it also drops any listener
    // others put on this button.
    button->onClick.RemoveAllListeners();
    const mm::Ref<AdqCaller> self(this);
    button->onClick.AddListener([self] { OpenLink(self); });
}

void AdqCaller::HideIconAd(mm::GameObject* icon) {
    if (!icon) throw mm::MissingReference("AdqCaller.HideIconAd: no icon object");
    icon->SetActive(false);
}
