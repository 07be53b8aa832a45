#pragma once
// Web requests of the ads layer on libcurl: a form post that returns text and a download of a picture.
// Each request runs on a worker thread of its own, so no frame ever waits for the network; the main
// loop polls isDone() (a routine's wait does) and reads the result once it is done. Only http and https
// addresses are fetched, with connect and total time-outs and a cap on the body size.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/PictureDecoder.h"

namespace Adq {

/// Limits of one request.
struct WebLimits {
    long connectTimeoutMs = 5000;  ///< giving up on reaching the server
    long totalTimeoutMs = 10000;   ///< giving up on the whole transfer
    size_t maxBytes = 64 * 1024;   ///< longest body accepted; a longer one fails the request
};

/// What a finished request brought back.
struct WebResult {
    bool ok = false;                 ///< a 2xx reply within the limits arrived
    long status = 0;                 ///< HTTP status (0 when no reply)
    std::string body;                ///< the reply body (empty on failure)
    std::string error;               ///< why it failed, for the log
    std::optional<Picture> picture;  ///< GetPicture: the decoded picture (ok is false when it did not decode)
};

/// Where replies pass so a run can be recorded and played again: the n-th request of the run (from 0)
/// is reported when the main loop first sees it done, and a replay hands back what was recorded instead
/// of asking the network. Set by the program around a run; none by default.
class ReplyTap {
public:
    virtual ~ReplyTap() = default;
    /// True while a replay plays: requests go to Recorded, never to the network.
    virtual bool playingBack() const = 0;
    /// Recording: the n-th request's reply reached the game now (`body` is the raw reply, before a
    /// picture is decoded).
    virtual void Arrived(int index, const WebResult& result, const std::string& body) = 0;
    /// Playing back: the n-th request's recorded reply once the frame it arrived at has come, else
    /// nullopt (`body` gets its raw reply).
    virtual std::optional<WebResult> Recorded(int index, std::string* body) = 0;
};

/// One request in flight or finished. Destroying it cancels the transfer without waiting: the worker
/// owns what it works on and ends by itself shortly after.
class WebRequest {
public:
    /// Posts the fields as a URL-encoded form (in the given order) to `url`.
    static std::shared_ptr<WebRequest> PostForm(std::string url,
                                                std::vector<std::pair<std::string, std::string>> fields,
                                                WebLimits limits);
    /// Fetches `url` with a GET.
    static std::shared_ptr<WebRequest> Get(std::string url, WebLimits limits);
    /// Fetches a PNG or JPEG picture and decodes it on the worker too (no frame pays for decoding);
    /// a picture wider or taller than `maxSide` pixels, or one that does not decode, fails the request.
    static std::shared_ptr<WebRequest> GetPicture(std::string url, WebLimits limits, int maxSide);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// True once the worker has finished (successfully or not).
    bool isDone() const { return tap_ ? PollTap() : state_->done.load(std::memory_order_acquire); }
    /// The tap replies pass through (null: none); set before the requests of a run.
    static void SetReplyTap(ReplyTap* tap) {
        tap_ = tap;
        requests_ = 0;
    }
    /// The outcome; read it only once isDone() is true.
    const WebResult& result() const { return state_->result; }
    /// Moves the outcome out (a picture of up to 64 MB is handed over, not copied); read it only once
    /// isDone() is true. result() is empty afterwards.
    WebResult TakeResult() {
        WebResult out = std::move(state_->result);
        state_->result = WebResult();
        return out;
    }
    /// The address asked for.
    const std::string& url() const { return state_->url; }

    /// The form body PostForm sends for these fields ("a=1&b=two%20words").
    static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

    /// What the worker and the request share; the worker keeps it alive until it ends.
    struct State {
        std::string url;
        std::string form;
        bool post = false;
        WebLimits limits;
        int pictureMaxSide = 0;  // above 0: decode the body as a picture
        WebResult result;        // written by the worker before `done`
        std::string rawBody;     // the reply before decoding, kept for a recording
        bool keepRawBody = false;
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
    };

private:
    explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static std::shared_ptr<WebRequest> Start(std::shared_ptr<State> state);
    bool PollTap() const;

    std::shared_ptr<State> state_;
    int index_ = 0;                  // the request's place among the run's requests
    mutable bool reported_ = false;  // the tap has seen it done
    static inline ReplyTap* tap_ = nullptr;
    static inline int requests_ = 0;
};

}  // namespace Adq
