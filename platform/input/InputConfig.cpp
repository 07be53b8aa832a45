/*
 * Builds the control mapping, from built-in defaults or a JSON file, and turns it into readable
 * help. LoadContent picks the source; a file goes through FromJson, which reads each section into
 * typed fields and checks key and axis names on the way. The names stay strings in the
 * configuration and are resolved to codes when needed. ControlsHelpText walks the help lines and
 * looks each one up in the same axes, buttons and keyMap.
 */
#include "platform/input/InputConfig.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"
#include "platform/input/KeyCode.h"

namespace mm {
namespace {

// Indexed by the GamepadAxis number, as is kPadAxisHelp below, so both must follow the enum's
// order and have one entry for each axis before Count. The names are lower case because
// GamepadAxisFromName compares them with a lowered input.
constexpr const char* kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr const char* kPadAxisHelp[] = {"left stick",  "left stick",   "right stick",
                                        "right stick", "left trigger", "right trigger"};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void CheckKeyNames(const std::vector<std::string>& keys, const ReadContext& ctx) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (!KeyFromName(keys[i])) ctx.Child(i).Fail("unknown key \"" + keys[i] + "\"");
}

void CheckAxis(const AxisConfig& a, const ReadContext& at) {
    CheckKeyNames(a.positive, at.Child("positive"));
    CheckKeyNames(a.negative, at.Child("negative"));
    CheckKeyNames(a.hold, at.Child("hold"));
    if (a.gravity < 0 || a.sensitivity < 0 || a.dead < 0) at.Fail("gravity, sensitivity and dead cannot be negative");
    // Written as a negated range so that NaN is refused too, since it fails both comparisons.
    if (!(a.gamepadDead >= 0 && a.gamepadDead < 1))
        at.Child("gamepadDead").Fail("the dead zone must be 0 or more and less than 1");
    // An empty name means the axis has no such source; only a name that is given and resolves to
    // nothing is an error.
    if (!a.gamepadAxis.empty() && a.pad() == GamepadAxis::Count)
        at.Child("gamepadAxis")
            .Fail("unknown gamepad axis \"" + a.gamepadAxis +
                  "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
    if (!a.mouseAxis.empty() && a.mouse() == MouseAxis::None)
        at.Child("mouseAxis").Fail("unknown mouse axis \"" + a.mouseAxis + "\" (x, y or wheel)");
}

// "W", "Space", "Gamepad A", "Right mouse button": a key as the help text shows it.
std::string KeyDisplay(const std::string& name) {
    std::optional<KeyCode> key = KeyFromName(name);
    if (key == KeyCode::Mouse0) return "Left mouse button";
    if (key == KeyCode::Mouse1) return "Right mouse button";
    if (key == KeyCode::Mouse2) return "Middle mouse button";
    // GamepadButtonName gives an empty name for a key that is no pad button, and then KeyName is
    // used. A name that is no known key is shown as it was written.
    std::string shown(key ? (GamepadButtonName(*key).empty() ? KeyName(*key) : GamepadButtonName(*key))
                          : std::string_view(name));
    // This must come before the pad test below, which looks for a capital G. "gamepad a" has 9
    // characters and becomes "Gamepad A", with the letter at index 8; a longer name such as
    // "gamepad back" gets only the first capital.
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    // The face buttons read as printed on the pad: "Gamepad A".
    if (shown.size() == 9 && shown.starts_with("Gamepad "))
        shown[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[8])));
    return shown;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

std::vector<std::string> Displays(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (const std::string& k : keys) out.push_back(KeyDisplay(k));
    return out;
}

std::vector<std::string> AxisSources(const AxisConfig& a) {
    std::vector<std::string> out;
    // The i-th positive key is paired with the i-th negative one. The default "Vertical" gives "W
    // / S" first; when one list is longer, its extra keys are listed alone.
    const size_t pairs = std::max(a.positive.size(), a.negative.size());
    for (size_t i = 0; i < pairs; ++i) {
        const std::string pos = i < a.positive.size() ? KeyDisplay(a.positive[i]) : "";
        const std::string neg = i < a.negative.size() ? KeyDisplay(a.negative[i]) : "";
        out.push_back(pos.empty() ? neg : neg.empty() ? pos : pos + " / " + neg);
    }
    std::vector<std::string> holds = Displays(a.hold);
    // KeyDisplay starts with a capital, but these words stand inside a phrase: "mouse with the
    // right mouse button held".
    for (std::string& h : holds) h[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(h[0])));
    const std::string held = a.hold.empty() ? "" : " with the " + Join(holds, " or ") + " held";
    if (a.mouse() != MouseAxis::None)
        out.push_back(std::string(a.mouse() == MouseAxis::Wheel ? "mouse wheel" : "mouse") + held);
    if (a.pad() != GamepadAxis::Count) out.push_back(kPadAxisHelp[static_cast<int>(a.pad())]);
    return out;
}

}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? kPadAxes[i] : "";
}

GamepadAxis GamepadAxisFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
        if (lower == kPadAxes[i]) return static_cast<GamepadAxis>(i);
    // Count doubles as the answer for no match, which CheckAxis tests for.
    return GamepadAxis::Count;
}

MouseAxis AxisConfig::mouse() const {
    // Case is ignored. None covers both an empty name and an unknown one; CheckAxis tells them
    // apart by looking at the string.
    const std::string lower = Lower(mouseAxis);
    if (lower == "x") return MouseAxis::X;
    if (lower == "y") return MouseAxis::Y;
    if (lower == "wheel") return MouseAxis::Wheel;
    return MouseAxis::None;
}

void AxisConfig::Describe(TypeInfo<AxisConfig>& t) {
    // These strings are the keys of an axis object in the JSON file, so renaming one breaks
    // existing files.
    t.Field("positive", &AxisConfig::positive)
        .Field("negative", &AxisConfig::negative)
        .Field("gravity", &AxisConfig::gravity)
        .Field("sensitivity", &AxisConfig::sensitivity)
        .Field("dead", &AxisConfig::dead)
        .Field("snap", &AxisConfig::snap)
        .Field("invert", &AxisConfig::invert)
        .Field("gamepadAxis", &AxisConfig::gamepadAxis)
        .Field("gamepadInvert", &AxisConfig::gamepadInvert)
        .Field("gamepadDead", &AxisConfig::gamepadDead)
        .Field("mouseAxis", &AxisConfig::mouseAxis)
        .Field("hold", &AxisConfig::hold);
}

void HelpLine::Describe(TypeInfo<HelpLine>& t) {
    t.Field("input", &HelpLine::input).Field("label", &HelpLine::label);
}

InputConfig InputConfig::Default() {
    // These values skip the checks of FromJson, so a misspelt key here would go unreported.
    InputConfig c;
    AxisConfig horizontal{{"d", "right", "gamepad dpad right"}, {"a", "left", "gamepad dpad left"}};
    horizontal.gamepadAxis = "leftx";
    c.axes["Horizontal"] = horizontal;
    AxisConfig vertical{{"w", "up", "gamepad dpad up"}, {"s", "down", "gamepad dpad down"}};
    vertical.gamepadAxis = "lefty";
    vertical.gamepadInvert = true;
    c.axes["Vertical"] = vertical;
    AxisConfig rotate{{"e"}, {"q"}};
    rotate.gamepadAxis = "rightx";
    c.axes["Rotate"] = rotate;
    AxisConfig mouseX;
    mouseX.mouseAxis = "x";
    mouseX.sensitivity = 0.1f;
    mouseX.hold = {"mouse 1"};
    mouseX.gamepadAxis = "rightx";
    c.axes["Mouse X"] = mouseX;
    // A copy, so the sensitivity of 0.1 and the held "mouse 1" carry over; only the two sources
    // and the pad inversion differ. Settings added to mouseX after this line would not reach
    // mouseY.
    AxisConfig mouseY = mouseX;
    mouseY.mouseAxis = "y";
    mouseY.gamepadAxis = "righty";
    mouseY.gamepadInvert = true;
    c.axes["Mouse Y"] = mouseY;
    c.buttons["Jump"] = {"space", "gamepad a"};
    c.buttons["FireBullets"] = {"f", "left ctrl", "gamepad x", "gamepad right shoulder"};
    c.buttons["CarForm"] = {"1", "gamepad left shoulder"};
    c.buttons["AnimalForm"] = {"2", "gamepad left stick"};
    c.buttons["Gun"] = {"g", "gamepad y"};
    c.buttons["Special"] = {"r", "gamepad right stick"};
    c.buttons["Stomp"] = {"x", "gamepad right trigger"};
    c.buttons["Dragon"] = {"t", "gamepad left trigger"};
    // In the saddle the attack and gun keys are the dragon's.
    c.buttons["Breath"] = {"f", "gamepad x"};
    // Sharing f and g with the attack and the gun is no conflict when rebinding, because
    // MayShareKeys allows an action on foot and one in the saddle the same key.
    c.buttons["FireBall"] = {"g", "gamepad y"};
    c.buttons["Fire1"] = {"left ctrl", "mouse 0"};
    c.buttons["Fire2"] = {"left alt", "mouse 1"};
    c.buttons["Fire3"] = {"left shift", "mouse 2"};
    c.buttons["Submit"] = {"return", "enter", "gamepad a"};
    c.buttons["Cancel"] = {"escape", "gamepad b"};
    // The map's name is the target key and the list holds the buttons that stand in for it.
    // BindingConflict refuses both sides for rebinding.
    c.keyMap["c"] = {"gamepad b"};
    c.keyMap["escape"] = {"gamepad back", "gamepad start"};
    c.help = {{"Vertical", "Walk forward / back"},
              {"Horizontal", "Steer left / right"},
              {"Rotate", "Turn on the spot"},
              {"Jump", "Jump"},
              {"FireBullets", "Attack / fire"},
              {"Mouse X", "Aim (shooting mode)"},
              {"Gun", "Shooting mode in / out"},
              {"CarForm", "Car form and back"},
              {"AnimalForm", "Animal form and back"},
              {"Special", "Special attack"},
              {"Stomp", "Stomp"},
              {"Dragon", "Ride / land the dragon"},
              {"Breath", "Dragon: fire breath"},
              {"FireBall", "Dragon: fire ball"},
              {"c", "Crouch"},
              {"escape", "Back / pause"}};
    return c;
}

InputConfig InputConfig::FromJson(const Json& j, const std::string& file) {
    const ReadContext ctx = FileContext(file);
    detail::ExpectType(j, j.is_object(), "an object with \"axes\" and \"buttons\"", ctx);
    CheckKeys(j, ctx, "the controls", {"axes", "buttons", "keyMap", "help"});
    InputConfig c;
    for (auto& [key, value] : j.items()) {
        const ReadContext at = ctx.Child(key);
        if (key == "axes") {
            detail::ExpectType(value, value.is_object(), "an object of axes by name", at);
            for (auto& [name, axis] : value.items()) {
                AxisConfig a;
                FieldCodec<AxisConfig>::Read(a, axis, at.Child(name));
                CheckAxis(a, at.Child(name));
                c.axes[name] = std::move(a);
            }
        } else if (key == "buttons" || key == "keyMap") {
            detail::ExpectType(value, value.is_object(),
                               key == "buttons" ? "an object of buttons by name" : "an object of keys by name", at);
            for (auto& [name, keys] : value.items()) {
                // The targets are checked as well as the lists, since KeptFor in the bindings
                // dereferences the parsed target.
                if (key == "keyMap" && !KeyFromName(name)) at.Child(name).Fail("unknown key \"" + name + "\"");
                std::vector<std::string> list;
                FieldCodec<std::vector<std::string>>::Read(list, keys, at.Child(name));
                CheckKeyNames(list, at.Child(name));
                (key == "buttons" ? c.buttons : c.keyMap)[name] = std::move(list);
            }
        } else if (key == "help") {
            FieldCodec<std::vector<HelpLine>>::Read(c.help, value, at);
        }
    }
    // Runs after the loop because a help line may name an axis or button from a section that is
    // read later.
    for (size_t i = 0; i < c.help.size(); ++i) {
        const std::string& name = c.help[i].input;
        if (!c.axes.contains(name) && !c.buttons.contains(name) && !KeyFromName(name))
            ctx.Child("help").Child(i).Child("input").Fail("\"" + name + "\" is no axis, button or key of this file");
    }
    return c;
}

InputConfig InputConfig::LoadFile(const std::filesystem::path& file, const std::string& name) {
    return FromJson(ReadJsonFile(file, name, "input configuration"), name);
}

InputConfig InputConfig::LoadContent() {
    constexpr const char* kPath = "config/input.json";
    // Defaults are used only when the file is absent; an existing file replaces them entirely,
    // with no merging, so a section it leaves out stays empty.
    if (!ContentFileExists(kPath)) return Default();
    return LoadFile(ContentFile(kPath), kPath);
}

std::string KeyDisplayName(std::string_view name) {
    return KeyDisplay(std::string(name));
}

std::string ControlsHelpText(const InputConfig& config) {
    std::string out;
    for (const HelpLine& line : config.help) {
        std::vector<std::string> sources;
        // Axis names win over button names, and both over key names, so an input that is all of
        // these is shown as an axis.
        if (auto a = config.axes.find(line.input); a != config.axes.end()) {
            sources = AxisSources(a->second);
        } else if (auto b = config.buttons.find(line.input); b != config.buttons.end()) {
            sources = Displays(b->second);
        } else {
            sources.push_back(KeyDisplay(line.input));
            // Compares codes, so a target spelled differently still matches. The test for a known
            // key matters, as two unknown names would both be empty optionals and compare equal.
            // For "c" fed by "gamepad b" the line reads "Crouch: C, Gamepad B".
            if (std::optional<KeyCode> k = KeyFromName(line.input))
                for (auto& [target, from] : config.keyMap)
                    if (KeyFromName(target) == k) {
                        std::vector<std::string> more = Displays(from);
                        sources.insert(sources.end(), more.begin(), more.end());
                    }
        }
        out += line.label + ": " + Join(sources, ", ") + "\n";
    }
    return out;
}

}  // namespace mm
