/*
 * Runs each HTTP transfer on its own detached thread and hands the result over through a State
 * shared by the request and its worker. The worker fetches, decodes a picture if one was asked
 * for, stores the result and sets `done` last; a reader must see `done` before it touches the
 * result. When a tap is playing back, no thread starts and PollTap fills the same State from the
 * recording. Destroying the request asks the worker to stop without waiting for it.
 */
#include "ads/WebRequest.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "platform/services/WebOpener.h"

namespace Adq {
namespace {

// libcurl's global set-up is not thread-safe: done once, from the thread that makes the first request.
void InitCurlOnce() {
    // Later callers return at once, and callers that arrive during the set-up wait until it is
    // finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the two libcurl callbacks share with Fetch; it lives on Fetch's stack for the length of the
// transfer.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit. With a limit of 100 and 90
    // bytes held, a chunk of 16 is refused and the body stays at 90.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort the transfer. Relaxed order is enough, as the flag
    // announces no other data.
    return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

void Fetch(const WebRequest::State& state, WebResult& out) {
    // The address is checked before a handle is made, so a refused one causes no network traffic.
    if (!mm::IsOpenableUrl(state.url)) {
        out.error = "not an http or https address: \"" + state.url + "\"";
    } else if (CURL* curl = curl_easy_init()) {
        Transfer t;
        t.maxBytes = state.limits.maxBytes;
        t.cancel = &state.cancel;
        curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited separately, so that a server cannot send the transfer on to
        // another scheme such as file.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        // Keeps libcurl from using signals for timeouts, which is not suitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, state.limits.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, state.limits.totalTimeoutMs);
        // Refuses early when the server announces the length; OnBody counts what really arrives.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state.limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        // libcurl calls the progress function only when this is 0; without it a cancel would go
        // unnoticed.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        if (state.post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // libcurl does not copy this text. It stays valid because the worker's thread holds
            // the State until Run returns.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, state.form.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(state.form.size()));
        }
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        // Size comes first: a transfer stopped by OnBody also carries a write error code, whose
        // text would hide the real reason.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            out.error = "the reply is larger than " + std::to_string(state.limits.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            out.error = curl_easy_strerror(code);
        } else if (out.status < 200 || out.status > 299) {
            out.error = "HTTP status " + std::to_string(out.status);
        } else {
            out.ok = true;
            out.body = std::move(t.body);
        }
        curl_easy_cleanup(curl);
    } else {
        out.error = "libcurl could not start a transfer";
    }
}

// A picture request's body becomes its picture, or the request fails.
void DecodeBody(WebResult& out, int maxSide) {
    std::string why;
    out.picture = DecodePicture(out.body, maxSide, &why);
    // The encoded bytes are of no use after decoding, so a picture result carries no body, whether
    // decoding worked or not.
    out.body.clear();
    if (!out.picture) {
        out.ok = false;
        out.error = "not a usable picture: " + why;
    }
}

void Run(WebRequest::State& state) {
    WebResult out;
    Fetch(state, out);
    // Copied before DecodeBody clears the body, so that a recording gets the bytes as they came
    // from the network.
    if (state.keepRawBody) state.rawBody = out.body;
    if (out.ok && state.pictureMaxSide > 0 && !state.cancel.load(std::memory_order_relaxed))
        DecodeBody(out, state.pictureMaxSide);
    state.result = std::move(out);
    // Has to be the last write: the release pairs with the acquire load in PollTap, so whoever
    // sees true also sees the complete result.
    state.done.store(true, std::memory_order_release);
}

}  // namespace

std::string WebRequest::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    // Escaping uses libcurl before Start has run, so the set-up is needed here too.
    InitCurlOnce();
    std::string out;
    for (const auto& [name, value] : fields) {
        // The fields ("a", "1 2") and ("b", "x&y") become "a=1%202&b=x%26y". Escaping each part
        // keeps separators inside a value from splitting it.
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            char* escaped = curl_easy_escape(nullptr, part->c_str(), static_cast<int>(part->size()));
            if (escaped) {
                out += escaped;
                curl_free(escaped);
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<State> state) {
    const bool replaying = tap_ && tap_->playingBack();
    // Must be set before the thread starts, because the worker reads it without a lock.
    state->keepRawBody = tap_ && !replaying;
    if (!replaying) {
        InitCurlOnce();
        // The lambda's copy of the pointer keeps the State alive if the request is destroyed
        // first.
        std::thread([state] { Run(*state); }).detach();
    }
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(state)));
    // Numbers follow the order in which requests start. A recording is looked up by this number,
    // so playback has to start its requests in the same order.
    request->index_ = requests_++;
    return request;
}

// Needs a tap. In playback it produces the result itself; while recording it waits for the worker
// and reports the reply once.
bool WebRequest::PollTap() const {
    if (tap_->playingBack()) {
        if (state_->done.load(std::memory_order_acquire)) return true;
        std::string body;
        std::optional<WebResult> recorded = tap_->Recorded(index_, &body);
        // No reply is available for this number at this moment, so the request stays pending and a
        // later poll asks again.
        if (!recorded) return false;
        // The recorded reply goes the worker's way: a picture is decoded from its bytes.
        if (state_->pictureMaxSide <= 0) {
            recorded->body = std::move(body);
        } else if (recorded->ok) {
            recorded->body = std::move(body);
            DecodeBody(*recorded, state_->pictureMaxSide);
        }
        state_->result = std::move(*recorded);
        state_->done.store(true, std::memory_order_release);
        return true;
    }
    if (!state_->done.load(std::memory_order_acquire)) return false;
    if (!reported_) {
        // Set before the tap is called, so repeated polls of a finished request report it a single
        // time.
        reported_ = true;
        tap_->Arrived(index_, state_->result, state_->rawBody);
    }
    return true;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url,
                                                 std::vector<std::pair<std::string, std::string>> fields,
                                                 WebLimits limits) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->form = EncodeForm(fields);
    state->post = true;
    state->limits = limits;
    return Start(std::move(state));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebLimits limits) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->limits = limits;
    return Start(std::move(state));
}

std::shared_ptr<WebRequest> WebRequest::GetPicture(std::string url, WebLimits limits, int maxSide) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->limits = limits;
    // Zero in the State means "not a picture", so a limit of 0 or less becomes 1 to keep the
    // decoding step.
    state->pictureMaxSide = maxSide > 0 ? maxSide : 1;
    return Start(std::move(state));
}

WebRequest::~WebRequest() {
    // The worker notices at its next progress call and ends the transfer; the State is released
    // with its last owner.
    state_->cancel.store(true, std::memory_order_relaxed);
}

}  // namespace Adq
