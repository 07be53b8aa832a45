#include "app/HeadlessDriver.h"

#include <iostream>
#include <sstream>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"

namespace mm::app {

HeadlessDriver::HeadlessDriver(Engine& engine, double fps) : engine_(engine), frameSeconds_(1.0 / fps) {}

int HeadlessDriver::Run(ScriptRunner* script, std::optional<double> seconds) {
    const double start = engine_.clock().unscaledTime;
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
        if (seconds && engine_.clock().unscaledTime - start >= *seconds - kTimeSlack) {
            if (!script) return 0;
            std::ostringstream message;
            message << script->script().name << ": the script did not end within " << *seconds << " s";
            LogError(message.str());
            std::cerr << message.str() << std::endl;
            return kScriptFailedStatus;
        }
        engine_.Frame(frameSeconds_);
    }
}

}  // namespace mm::app
