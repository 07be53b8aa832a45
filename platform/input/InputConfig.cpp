#include "platform/input/InputConfig.h"

#include <fstream>
#include <sstream>

#include "platform/input/KeyCode.h"

namespace mm {
namespace {

void CheckKeys(const std::vector<std::string>& keys, const ReadContext& ctx) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (!KeyFromName(keys[i])) ctx.Child(i).Fail("unknown key \"" + keys[i] + "\"");
}

}  // namespace

void AxisConfig::Describe(TypeInfo<AxisConfig>& t) {
    t.Field("positive", &AxisConfig::positive)
        .Field("negative", &AxisConfig::negative)
        .Field("gravity", &AxisConfig::gravity)
        .Field("sensitivity", &AxisConfig::sensitivity)
        .Field("dead", &AxisConfig::dead)
        .Field("snap", &AxisConfig::snap)
        .Field("invert", &AxisConfig::invert);
}

InputConfig InputConfig::Default() {
    InputConfig c;
    c.axes["Horizontal"] = AxisConfig{{"d", "right"}, {"a", "left"}};
    c.axes["Vertical"] = AxisConfig{{"w", "up"}, {"s", "down"}};
    c.buttons["Jump"] = {"space"};
    c.buttons["Fire1"] = {"left ctrl", "mouse 0"};
    c.buttons["Fire2"] = {"left alt", "mouse 1"};
    c.buttons["Fire3"] = {"left shift", "mouse 2"};
    c.buttons["Submit"] = {"return", "enter"};
    c.buttons["Cancel"] = {"escape"};
    return c;
}

InputConfig InputConfig::FromJson(const Json& j, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    detail::ExpectType(j, j.is_object(), "an object with \"axes\" and \"buttons\"", ctx);
    InputConfig c;
    for (auto& [key, value] : j.items()) {
        const ReadContext at = ctx.Child(key);
        if (key == "axes") {
            detail::ExpectType(value, value.is_object(), "an object of axes by name", at);
            for (auto& [name, axis] : value.items()) {
                AxisConfig a;
                FieldCodec<AxisConfig>::Read(a, axis, at.Child(name));
                CheckKeys(a.positive, at.Child(name).Child("positive"));
                CheckKeys(a.negative, at.Child(name).Child("negative"));
                if (a.gravity < 0 || a.sensitivity < 0 || a.dead < 0) at.Child(name).Fail("gravity, sensitivity and dead cannot be negative");
                c.axes[name] = std::move(a);
            }
        } else if (key == "buttons") {
            detail::ExpectType(value, value.is_object(), "an object of buttons by name", at);
            for (auto& [name, keys] : value.items()) {
                std::vector<std::string> list;
                FieldCodec<std::vector<std::string>>::Read(list, keys, at.Child(name));
                CheckKeys(list, at.Child(name));
                c.buttons[name] = std::move(list);
            }
        } else {
            at.Fail("unknown key \"" + key + "\" (expected \"axes\" and \"buttons\")");
        }
    }
    return c;
}

InputConfig InputConfig::LoadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name + ": the input configuration cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    try {
        j = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw ContentError(name + ": not valid JSON (" + e.what() + ")");
    }
    return FromJson(j, name);
}

}  // namespace mm
