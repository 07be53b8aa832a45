/*
 * Plays a parsed script against the running engine, a slice at a time. Advance executes commands
 * in order until one has to wait, one fails, the application is asked to quit or the list ends;
 * the caller lets frames pass and calls it again. Execute performs one command and may be entered
 * many times for it, so progress lives in members: the start time, the frame a scene was first
 * seen, the phase of a pointer click. Log commands are answered from logMatches_, which the
 * constructor fills with the wanted texts and ReadNewLogLines updates, leaving out the runner's
 * own echoes.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "app/ScriptActions.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Application.h"
#include "platform/services/Json.h"

namespace mm::app {
namespace {

// How close a number field must be to the expected value.
constexpr double kFieldTolerance = 1e-4;

// Waits and time-outs are measured on the clock's unscaled time.
double Now() {
    return Engine::Current().clock().unscaledTime;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The stream drops trailing zeros: 30 gives "30 s" and 2.5 gives "2.5 s".
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str() + " s";
}

// An object of the active or persistent scene by path; inactive ones count.
GameObject* FindObject(const std::string& path) {
    return Engine::Current().FindByPath(path, true);
}

// What call and expect-field act on: a component of an object, or a singleton.
struct Target {
    // Must describe what self points to, since fields and operations are reached through that
    // untyped pointer.
    const TypeDesc* type = nullptr;
    void* self = nullptr;
    const Object* who = nullptr;  // for the callback guard; null for singletons
    std::string label;            // for messages
};

// Finds the target named by PATH and Component; the reason in `why` when there is none.
bool ResolveTarget(const std::string& path, const std::string& component, Target& t, std::string* why) {
    // "@GameManager" is looked up as "GameManager". The component must be "-", which keeps the
    // later words of the command in the same places as for objects.
    if (!path.empty() && path.front() == '@') {
        if (component != "-") {
            *why = "a singleton takes - as its component, not '" + component + "'";
            return false;
        }
        auto [desc, instance] = Types().FindSingleton(std::string_view(path).substr(1));
        if (!desc) {
            *why = "no singleton " + path;
            return false;
        }
        // The type is known but has no instance at this moment, so the same command can succeed
        // later in the run.
        if (!instance) {
            *why = path + " does not exist yet";
            return false;
        }
        t = Target{desc, instance, nullptr, path};
        return true;
    }
    // Tested before any object search, so a mistyped component is reported as such and not as
    // missing from an object.
    if (!Types().Find(component)) {
        *why = "unknown component type " + component;
        return false;
    }
    Component* c = nullptr;
    // "*" takes the first object in hierarchy order that has the component; further ones are
    // ignored.
    if (path == "*") {
        for (GameObject* go : Engine::Current().HierarchyOrder())
            if ((c = go->GetComponent(component))) break;
        if (!c) {
            *why = "no object carries " + component;
            return false;
        }
    } else {
        GameObject* go = FindObject(path);
        if (!go) {
            *why = "no object " + path;
            return false;
        }
        c = go->GetComponent(component);
        if (!c) {
            *why = path + " has no " + component;
            return false;
        }
    }
    // The description of the instance itself comes first; the named type is the fallback when
    // there is none.
    const TypeDesc* type = Types().TypeOf(*c);
    if (!type) type = Types().Find(component);
    // The label is built from the object found, so with "*" a message names the real path.
    t = Target{type, c, c, c->gameObject()->Path() + " " + component};
    return true;
}

// A field's JSON as a script writes it: strings without quotes, everything else as compact JSON.
std::string Render(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// The type of the field's value decides how the expected word is read. A number 1 matches
// "1.00005" but not "1.001"; a boolean matches only "true" or "false"; a string must be equal to
// the last character.
bool FieldMatches(const Json& j, const std::string& expected) {
    if (j.is_number()) {
        char* end = nullptr;
        const double v = std::strtod(expected.c_str(), &end);
        // An empty word is ruled out because strtod would read it as 0 with end on the terminator.
        return !expected.empty() && *end == '\0' && std::fabs(j.get<double>() - v) <= kFieldTolerance;
    }
    if (j.is_string()) return j.get<std::string>() == expected;
    if (j.is_boolean()) return expected == (j.get<bool>() ? "true" : "false");
    // Arrays, records, references and null compare as JSON, so spacing does not matter.
    auto parsed = ParseJson(expected);
    // Text that is not valid JSON counts as a mismatch. The number tolerance does not apply to
    // numbers inside arrays or records.
    return parsed && *parsed == j;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script) : script_(std::move(script)) {
    // Reads script_, as the parameter has been moved from. Each wanted text is entered before the
    // run, so a line is matched when it is read, even if the history has dropped it by the time
    // the command comes up.
    for (const Command& c : script_.commands)
        if (c.kind == CommandKind::WaitLog || c.kind == CommandKind::ExpectLog || c.kind == CommandKind::ExpectNoLog)
            logMatches_.emplace(c.args[0], std::nullopt);
}

// Without the exclusion, the echo of a wait-log line, which contains the wanted text, would
// satisfy the command itself. The number is taken right after logging, when the new line is the
// last. Numbers only grow, so ownLines_ stays sorted, as binary_search needs.
void ScriptRunner::Echo(const std::string& text) {
    ReadNewLogLines();  // the lines before it are the game's
    LogInfo(text);
    ownLines_.push_back(LogLineCount() - 1);
}

void ScriptRunner::ReadNewLogLines() {
    const auto& history = LogHistory();
    const uint64_t count = LogLineCount();
    const uint64_t first = count - history.size();
    for (uint64_t n = std::max(logRead_, first); n < count; ++n) {
        if (std::binary_search(ownLines_.begin(), ownLines_.end(), n)) continue;
        const std::string& text = history[static_cast<size_t>(n - first)].text;
        // The first matching line is kept and never replaced, so a text once seen counts for the
        // rest of the run.
        for (auto& [wanted, found] : logMatches_)
            if (!found && text.find(wanted) != std::string::npos) found = text;
    }
    logRead_ = count;
}

// Reads up to the present first. A text the constructor did not enter is never found, and line is
// left untouched unless there is a match.
bool ScriptRunner::LogContains(const std::string& text, std::string* line) {
    ReadNewLogLines();
    const auto it = logMatches_.find(text);
    if (it == logMatches_.end() || !it->second) return false;
    if (line) *line = *it->second;
    return true;
}

// Returns Step::Failed so that a case can end with it. next_ must still point at the failing
// command, whose line number goes into the message.
ScriptRunner::Step ScriptRunner::Fail(std::string message) {
    const Command& c = script_.commands[next_];
    failure_ = script_.name + ":" + std::to_string(c.line) + ": " + message;
    return Step::Failed;
}

ScriptStatus ScriptRunner::Advance() {
    while (next_ < script_.commands.size()) {
        // Tested before each command, so nothing after a quit runs. A quit from elsewhere also
        // ends the script as Finished, with commands left over.
        if (App().quitRequested()) return ScriptStatus::Finished;
        const Command& c = script_.commands[next_];
        // Done once per command. A pending one is entered again on later calls without a second
        // echo or a new start time.
        if (!started_) {
            Echo("script: " + c.source);
            started_ = true;
            startedAt_ = Now();
        }
        switch (Execute(c)) {
            case Step::Pending:
                return ScriptStatus::Running;
            case Step::Failed: {
                // The failure goes to the log too, so the file tells the whole story of the run.
                Echo("script failed: " + failure_);
                return ScriptStatus::Failed;
            }
            // The loop goes straight on, so several commands can finish within one call; only a
            // pending one gives the frame back.
            case Step::Done:
                ++next_;
                started_ = false;
                break;
        }
    }
    return ScriptStatus::Finished;
}

ScriptRunner::Step ScriptRunner::Execute(const Command& c) {
    Engine& engine = Engine::Current();
    const auto& a = c.args;
    // Simulated time is a sum of frame steps: at 60 fps, "wait 1" may reach 0.9999999999 after 60
    // steps. The slack counts that as done instead of costing one more frame.
    const bool timedOut = Now() >= startedAt_ + c.seconds - kTimeSlack;
    switch (c.kind) {
        case CommandKind::Wait:
            return timedOut ? Step::Done : Step::Pending;

        case CommandKind::WaitScene: {
            const std::string& active = engine.activeScene()->name;
            if (active == a[0]) {
                // The scene counts once it has run a frame, so its objects have started.
                if (sceneFrame_ < 0) sceneFrame_ = Time::frameCount();
                // Seen first in frame 100, the scene counts from frame 101. The time-out is not
                // tested in this branch, so a scene that turns active just in time still passes.
                if (Time::frameCount() > sceneFrame_) {
                    sceneFrame_ = -1;
                    return Step::Done;
                }
                return Step::Pending;
            }
            // The scene is not active, or no longer is, so the frame count must start anew when it
            // appears.
            sceneFrame_ = -1;
            if (!timedOut) return Step::Pending;
            return Fail("expected scene " + a[0] + " within " + Seconds(c.seconds) + ", found " + active);
        }

        case CommandKind::WaitLog:
            // The log is asked before the clock, so a line that arrives in the last frame still
            // counts. A line logged before the wait began counts as well.
            if (LogContains(a[0])) return Step::Done;
            if (!timedOut) return Step::Pending;
            return Fail("expected a log line containing " + Quote(a[0]) + " within " + Seconds(c.seconds) +
                        ", found none");

        case CommandKind::Click: {
            GameObject* go = FindObject(a[0]);
            if (!go) return Fail("no object " + a[0]);
            std::string why = PressButton(*go);
            if (!why.empty()) return Fail(why);
            return Step::Done;
        }

        // A press and a release one frame apart, at the object's place on the screen: the frame loop hands
        // them to the UI pointer as it does a real mouse's, so whatever covers the control takes the press.
        case CommandKind::PointerClick:
        case CommandKind::ClickAt: {
            std::string why;
            // Phase 0 presses, phase 1 checks and releases, and the last phase finishes. Each
            // Pending lets a frame pass, so the click takes three calls of Advance.
            switch (pointerPhase_) {
                case 0: {
                    if (c.kind == CommandKind::ClickAt) {
                        pointerAt_ = {float(c.numbers[0]), float(c.numbers[1])};
                    } else {
                        GameObject* go = FindObject(a[0]);
                        if (!go) return Fail("no object " + a[0]);
                        why = ScreenPointOf(*go, &pointerAt_);
                    }
                    // The mouse is pressed only when a point was found, so a failed lookup leaves
                    // it alone and the phase at 0.
                    if (why.empty()) why = HoldMouse(pointerAt_, true);
                    if (!why.empty()) return Fail(why);
                    pointerPhase_ = 1;
                    return Step::Pending;
                }
                case 1: {
                    // Must precede the release, since PointerReached looks at the control still
                    // held. The object is looked up again because it may have gone during the
                    // frame. click-at names no object, so it has nothing to check.
                    if (c.kind == CommandKind::PointerClick) {
                        GameObject* go = FindObject(a[0]);
                        why = go ? PointerReached(*go, pointerAt_) : "no object " + a[0] + " after the press";
                    }
                    // The button goes up whatever happened, so a failed click leaves nothing held.
                    const std::string up = HoldMouse(pointerAt_, false);
                    if (!why.empty() || !up.empty()) {
                        pointerPhase_ = 0;
                        return Fail(why.empty() ? up : why);
                    }
                    pointerPhase_ = 2;
                    return Step::Pending;
                }
                // The frame after the release has passed, so the next command sees what the click
                // did.
                default:
                    pointerPhase_ = 0;
                    return Step::Done;
            }
        }

        case CommandKind::Call: {
            Target t;
            std::string why;
            if (!ResolveTarget(a[0], a[1], t, &why)) return Fail(why);
            const OpDesc* op = t.type->FindOp(a[2]);
            if (!op) return Fail(t.type->name + " has no operation " + a[2]);
            Arg arg;
            // The table allows three or four words for every call; whether the fourth belongs
            // there depends on the operation.
            if (op->arg == ArgKind::None) {
                if (a.size() > 3) return Fail(t.type->name + "." + op->name + " takes no argument");
            } else {
                if (a.size() < 4)
                    return Fail(t.type->name + "." + op->name + " takes a " + ArgKindName(op->arg) + " argument");
                // An object argument is a path, resolved like any other here, so inactive objects
                // can be passed. Other kinds are parsed from the word.
                if (op->arg == ArgKind::Object) {
                    GameObject* target = FindObject(a[3]);
                    if (!target) return Fail("no object " + a[3]);
                    arg = Ref<GameObject>(target);
                } else {
                    auto parsed = ParseArg(a[3], op->arg);
                    if (!parsed)
                        return Fail(t.type->name + "." + op->name + " takes " + ArgKindName(op->arg) + ", not '" +
                                    a[3] + "'");
                    arg = *parsed;
                }
            }
            engine.Guard(t.who, "script call " + op->name, [&] {
                // A call that reports failure is logged as an error, yet the command counts as
                // done and the script goes on. The line does not pass through Echo, so expect-log
                // and expect-no-log can match it.
                if (!t.type->Call(t.self, op->name, arg, &why)) LogError("script: " + why);
            });
            return Step::Done;
        }

        // This and the next three commands finish at once, and nothing here undoes them later. A
        // script that sends "key NAME down" must send the matching up itself.
        case CommandKind::Axis: {
            std::string why = HoldAxis(a[0], c.value);
            return why.empty() ? Step::Done : Fail(why);
        }
        case CommandKind::Button: {
            std::string why = HoldButton(a[0], c.flag);
            return why.empty() ? Step::Done : Fail(why);
        }
        case CommandKind::Key: {
            std::string why = HoldKey(a[0], c.flag);
            return why.empty() ? Step::Done : Fail(why);
        }
        case CommandKind::Pad: {
            std::string why = MovePad(a[0], c.value);
            return why.empty() ? Step::Done : Fail(why);
        }

        // Judges this moment only. Unlike wait-scene, it does not ask for a frame to have run in
        // the scene.
        case CommandKind::ExpectScene: {
            const std::string& active = engine.activeScene()->name;
            if (active == a[0]) return Step::Done;
            return Fail("expected scene " + a[0] + ", found " + active);
        }

        case CommandKind::ExpectLog:
            if (LogContains(a[0])) return Step::Done;
            return Fail("expected a log line containing " + Quote(a[0]) + ", found none");

        // Covers the log up to now, so its place in the script matters: lines that come later are
        // not checked.
        case CommandKind::ExpectNoLog: {
            std::string line;
            if (!LogContains(a[0], &line)) return Step::Done;
            return Fail("expected no log line containing " + Quote(a[0]) + ", found " + Quote(line));
        }

        case CommandKind::ExpectText: {
            GameObject* go = FindObject(a[0]);
            if (!go) return Fail("expected text " + Quote(a[1]) + " at " + a[0] + ", found no object " + a[0]);
            auto shown = ShownText(*go);
            if (!shown) return Fail("expected text " + Quote(a[1]) + " at " + a[0] + ", found no Text there");
            if (*shown == a[1]) return Step::Done;
            return Fail("expected text " + Quote(a[1]) + " at " + a[0] + ", found " + Quote(*shown));
        }

        case CommandKind::ExpectActive: {
            const char* want = c.flag ? "active" : "inactive";
            GameObject* go = FindObject(a[0]);
            if (!go) return Fail(std::string("expected ") + a[0] + " " + want + ", found no object " + a[0]);
            if (go->activeInHierarchy() == c.flag) return Step::Done;
            return Fail(std::string("expected ") + a[0] + " " + want + ", found it " +
                        (c.flag ? "inactive" : "active"));
        }

        case CommandKind::Place: {
            GameObject* go = FindObject(a[0]);
            if (!go) return Fail("no object " + a[0]);
            const auto& n = c.numbers;
            go->transform()->SetPosition({float(n[0]), float(n[1]), float(n[2])});
            // Replaces all three angles, so pitch and roll become 0. Without a yaw the rotation
            // stays as it was.
            if (n.size() > 3) go->transform()->SetEulerAngles({0, float(n[3]), 0});
            return Step::Done;
        }

        case CommandKind::ExpectNear: {
            GameObject* go = FindObject(a[0]);
            if (!go) return Fail("expected " + a[0] + " near a point, found no object " + a[0]);
            const auto& n = c.numbers;
            const Vector3 at = go->transform()->position();
            const float d = Vector3::Distance(at, {float(n[0]), float(n[1]), float(n[2])});
            // The limit itself passes: an object at (3, 0, 4) is within 5 of the origin.
            if (d <= n[3]) return Step::Done;
            std::ostringstream found;
            // Two decimals are shown but the full value was compared, so 5.004 against a limit of
            // 5 fails and reads "5.00 m away".
            found << std::fixed << std::setprecision(2) << at.x << " " << at.y << " " << at.z << " (" << d
                  << " m away)";
            return Fail("expected " + a[0] + " within " + a[4] + " m of " + a[1] + " " + a[2] + " " + a[3] +
                        ", found it at " + found.str());
        }

        case CommandKind::ExpectField: {
            Target t;
            std::string why;
            if (!ResolveTarget(a[0], a[1], t, &why)) return Fail(why);
            const FieldDesc* field = t.type->FindField(a[2]);
            // "enabled" is every behaviour's switch, as in content, where the type has no field of that name.
            const auto* behaviour = dynamic_cast<const Behaviour*>(t.who);
            // A registered field named "enabled" takes precedence. For a singleton, who is null
            // and the cast gives null, so the fallback does not apply.
            if (!field && !(a[2] == "enabled" && behaviour)) return Fail(t.type->name + " has no field " + a[2]);
            const Json value = field ? field->write(t.self, WriteContext{}) : Json(behaviour->enabled());
            if (FieldMatches(value, a[3])) return Step::Done;
            return Fail("expected " + t.label + "." + a[2] + " = " + a[3] + ", found " + Render(value));
        }

        case CommandKind::Screenshot: {
            // Without a drawing step (bare test engines) or without any OpenGL the picture is skipped
            // with a warning, so scripts run the same on machines without graphics.
            if (!Engine::Current().GetSubsystem<render::RenderSubsystem>()) {
                LogWarning("screenshot needs the renderer; " + a[0] + " was not written");
                return Step::Done;
            }
            // A picture that cannot be saved is a warning too, so this command never fails the
            // script.
            std::string why;
            if (render::SaveScreenshot(a[0], &why))
                LogInfo("screenshot: wrote " + a[0]);
            else
                LogWarning("screenshot: " + a[0] + " was not written: " + why);
            return Step::Done;
        }

        case CommandKind::Quit:
            // Advance tests for the request before it takes the next command.
            App().Quit(c.code);
            return Step::Done;
    }
    // Each CommandKind has a case that returns. The switch has no default, so a compiler can warn
    // when a new kind is not handled.
    return Step::Done;
}

}  // namespace mm::app
