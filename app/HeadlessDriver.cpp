#include "app/HeadlessDriver.h"

#include <iostream>
#include <sstream>

#include "app/AutoPlay.h"
#include "app/BackKey.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Application.h"

namespace mm::app {

HeadlessDriver::HeadlessDriver(Engine& engine, double fps) : engine_(engine), frameSeconds_(1.0 / fps) {}

void HeadlessDriver::ScreenshotAfter(int frames, std::string file) {
    screenshotFrames_ = frames;
    screenshotFile_ = std::move(file);
}

int HeadlessDriver::Run(ScriptRunner* script, std::optional<double> seconds) {
    const int status = Loop(script, seconds);
    if (bot_) {
        const std::string report = bot_->Report();
        LogInfo(report);
        std::cout << report << std::endl;
    }
    return status;
}

int HeadlessDriver::Loop(ScriptRunner* script, std::optional<double> seconds) {
    const double start = engine_.clock().unscaledTime;
    int frames = 0;
    for (;;) {
        if (App().quitRequested()) return App().exitCode();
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
            bot_->Advance();
            if (botLevels_ && bot_->played() >= *botLevels_) return 0;
        }
        if (seconds && engine_.clock().unscaledTime - start >= *seconds - kTimeSlack) {
            if (!script) return 0;
            std::ostringstream message;
            message << script->script().name << ": the script did not end within " << *seconds << " s";
            LogError(message.str());
            std::cerr << message.str() << std::endl;
            return kScriptFailedStatus;
        }
        engine_.Frame(hooks_ ? hooks_->BeforeFrame(frameSeconds_) : frameSeconds_);
        if (hooks_) hooks_->AfterFrame();
        // A phone's back key is handled by the screens themselves; on a desktop Escape stands in for it.
        if (App().platform() != RuntimePlatform::Android && Input::GetKeyDown(KeyCode::Escape)) GoBack();
        if (!screenshotFile_.empty() && ++frames >= screenshotFrames_) {
            std::string why;
            if (!render::SaveScreenshot(screenshotFile_, &why)) {
                std::cerr << "mechmorph: the screenshot " << screenshotFile_ << " was not written: " << why << std::endl;
                return 1;
            }
            LogInfo("screenshot: wrote " + screenshotFile_);
            return 0;
        }
    }
}

}  // namespace mm::app
