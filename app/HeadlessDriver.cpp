/*
 * Steps the engine frame by frame until a script, a bot, a time limit, a screenshot, a replay's
 * end or a quit request gives the exit status. Run installs the taps for input and web replies,
 * hands over to Loop, then removes them and closes the recording. In Loop, what drives a frame
 * comes first: replayed records, then the script, then the bot, then the stop checks, and only
 * then the engine's frame. The frame_ counter stamps what is recorded and decides when it is
 * played back, so both directions must advance it at the same point.
 */
#include "app/HeadlessDriver.h"

#include <iostream>
#include <map>
#include <sstream>

#include "ads/WebRequest.h"
#include "app/AutoPlay.h"
#include "app/BackKey.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Application.h"

namespace mm::app {

// Replies from outside, recorded as they reach the game and handed back at the same frame in a replay.
class HeadlessDriver::Replies : public Adq::ReplyTap {
public:
    explicit Replies(HeadlessDriver& driver) : driver_(driver) {
        if (driver.replay_)
            for (const ReplayRecord& r : driver.replay_->records)
                if (r.kind == ReplayRecord::Kind::Reply) recorded_.emplace(r.replyIndex, &r);
    }
    bool playingBack() const override { return driver_.replay_ != nullptr; }
    // Not gated by armed_, unlike input: replies are recorded even while the engine's frame runs.
    void Arrived(int index, const Adq::WebResult& result, const std::string& body) override {
        if (!driver_.recorder_) return;
        ReplayRecord r;
        r.frame = driver_.frame_;
        r.kind = ReplayRecord::Kind::Reply;
        r.replyIndex = index;
        r.reply = {.status = result.status, .ok = result.ok, .body = body, .error = result.error};
        driver_.recorder_->Add(r);
    }
    std::optional<Adq::WebResult> Recorded(int index, std::string* body) override {
        auto it = recorded_.find(index);
        // Holds a reply back until its frame: one recorded at frame 12 gives nothing while frame_
        // is 0 to 11, so the caller has to ask again.
        if (it == recorded_.end() || it->second->frame > driver_.frame_) return std::nullopt;
        const ReplayReply& reply = it->second->reply;
        Adq::WebResult result;
        result.ok = reply.ok;
        result.status = reply.status;
        result.error = reply.error;
        *body = reply.body;
        return result;
    }

private:
    HeadlessDriver& driver_;
    // Points into the replay's records, so that vector must not change while this object lives.
    std::map<int, const ReplayRecord*> recorded_;
};

HeadlessDriver::HeadlessDriver(Engine& engine, double fps) : engine_(engine), frameSeconds_(1.0 / fps) {}

// Counting starts in Loop, which ends the run once the picture is taken; 0 and 1 both mean after
// the first frame, and an empty file name means no screenshot.
void HeadlessDriver::ScreenshotAfter(int frames, std::string file) {
    screenshotFrames_ = frames;
    screenshotFile_ = std::move(file);
}

int HeadlessDriver::Run(ScriptRunner* script, std::optional<double> seconds) {
    InputSubsystem* input = InputSubsystem::Current();
    // The callback holds this driver and its recorder, which is why it is cleared after Loop.
    if (recorder_ && input)
        input->state().SetRecorder([this](const InputEvent& e) {
            if (!armed_) return;
            ReplayRecord r;
            r.frame = frame_;
            r.kind = ReplayRecord::Kind::Input;
            r.input = e;
            recorder_->Add(r);
        });
    std::optional<Replies> replies;
    if (recorder_ || replay_) {
        // The tap is a local object, so it must be unset before Run returns.
        replies.emplace(*this);
        Adq::WebRequest::SetReplyTap(&*replies);
    }
    // A replay takes its input and its end from the records; running the script as well would
    // apply its input twice.
    const int status = Loop(replay_ ? nullptr : script, replay_ ? std::nullopt : seconds);
    if (replies) Adq::WebRequest::SetReplyTap(nullptr);
    if (recorder_) {
        if (input) input->state().SetRecorder(nullptr);
        ReplayRecord end;
        end.frame = frame_;
        end.kind = ReplayRecord::Kind::End;
        end.exitCode = status;
        recorder_->Add(end);
        recorder_->Flush();
    }
    if (bot_) {
        const std::string report = bot_->Report();
        LogInfo(report);
        std::cout << report << std::endl;
    }
    return status;
}

// Stays off without a recorder, whatever is asked for.
void HeadlessDriver::Arm(bool on) {
    armed_ = on && recorder_;
}

void HeadlessDriver::RecordFrame(double seconds) {
    if (!recorder_) return;
    ReplayRecord r;
    r.frame = frame_;
    // A length is written only when it changes, and for frame 0 regardless: ten frames of 0.02
    // followed by frames of 0.04 give two records, at frames 0 and 10.
    if (frame_ == 0 || seconds != lastSeconds_) {
        r.kind = ReplayRecord::Kind::FrameLength;
        r.seconds = seconds;
        recorder_->Add(r);
        lastSeconds_ = seconds;
    }
    const Vector2 size = input::ScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w != width_ || h != height_) {
        r.kind = ReplayRecord::Kind::Resize;
        r.width = width_ = w;
        r.height = height_ = h;
        recorder_->Add(r);
    }
    recorder_->Flush();
}

// Applies the records due by now and returns a status once the replay is over. The position only
// moves forward, so records must be in frame order.
std::optional<int> HeadlessDriver::PlayBackFrame() {
    InputSubsystem* input = InputSubsystem::Current();
    const std::vector<ReplayRecord>& records = replay_->records;
    for (; replayAt_ < records.size() && records[replayAt_].frame <= frame_; ++replayAt_) {
        const ReplayRecord& r = records[replayAt_];
        switch (r.kind) {
            case ReplayRecord::Kind::FrameLength:
                lastSeconds_ = r.seconds;
                break;
            case ReplayRecord::Kind::Input:
                if (input) input->state().Apply(r.input);
                break;
            case ReplayRecord::Kind::Resize:
                input::SetScreenSize(r.width, r.height);
                break;
            // Replies are pulled by index through Replies::Recorded instead.
            case ReplayRecord::Kind::Reply:
                break;
            case ReplayRecord::Kind::End:
                LogInfo("replay: ended at frame " + std::to_string(frame_) + " with status " +
                        std::to_string(r.exitCode));
                return r.exitCode;
        }
    }
    if (replayAt_ >= records.size() && !replay_->ended) {
        LogWarning("replay: the recording stops at frame " + std::to_string(frame_) +
                   " without an end (the recorded run was cut short)");
        return 0;
    }
    return std::nullopt;
}

int HeadlessDriver::Loop(ScriptRunner* script, std::optional<double> seconds) {
    const double start = engine_.clock().unscaledTime;
    int frames = 0;
    // Used until the first recorded frame length replaces it.
    if (replay_) lastSeconds_ = frameSeconds_;
    for (;;) {
        if (App().quitRequested()) return App().exitCode();
        // A replay ends where the recorded run did: after what the bot did before that frame.
        const std::optional<int> replayEnd = replay_ ? PlayBackFrame() : std::nullopt;
        Arm(true);
        if (script) {
            const ScriptStatus status = script->Advance();
            if (App().quitRequested()) return App().exitCode();
            if (status == ScriptStatus::Finished) {
                LogInfo("script: finished " + script->script().name);
                return 0;
            }
            if (status == ScriptStatus::Failed) {
                std::cerr << script->failure() << std::endl;
                return kScriptFailedStatus;
            }
        }
        if (bot_) {
            Arm(false);  // the bot plays again by itself in a replay
            bot_->Advance();
            Arm(true);
            if (botLevels_ && bot_->played() >= *botLevels_) return 0;
        }
        if (replayEnd) return *replayEnd;
        // The slack absorbs rounding: if ten frames of 0.1 s add up to slightly under 1, a limit
        // of 1 s still stops there and not one frame later. Running out of time is a success
        // without a script and a failure with one.
        if (seconds && engine_.clock().unscaledTime - start >= *seconds - kTimeSlack) {
            if (!script) return 0;
            std::ostringstream message;
            message << script->script().name << ": the script did not end within " << *seconds << " s";
            LogError(message.str());
            std::cerr << message.str() << std::endl;
            return kScriptFailedStatus;
        }
        double frameLength = hooks_ ? hooks_->BeforeFrame(frameSeconds_) : frameSeconds_;
        // The hook still runs in a replay, but the recorded length wins.
        if (replay_) frameLength = lastSeconds_;
        RecordFrame(frameLength);
        // Input events raised inside the engine's frame are not recorded; only those from before
        // it are.
        Arm(false);
        engine_.Frame(frameLength);
        // Counted after the frame, so a reply arriving during frame 5 is stamped 5 and is
        // available in frame 5 of the replay.
        ++frame_;
        if (hooks_) hooks_->AfterFrame();
        // A phone's back key is handled by the screens themselves; on a desktop Escape stands in for it.
        if (App().platform() != RuntimePlatform::Android && Input::GetKeyDown(KeyCode::Escape)) GoBack();
        if (!screenshotFile_.empty() && ++frames >= screenshotFrames_) {
            std::string why;
            if (!render::SaveScreenshot(screenshotFile_, &why)) {
                std::cerr << "mechmorph: the screenshot " << screenshotFile_ << " was not written: " << why
                          << std::endl;
                return 1;
            }
            LogInfo("screenshot: wrote " + screenshotFile_);
            return 0;
        }
    }
}

}  // namespace mm::app
