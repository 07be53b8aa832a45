/*
 * Checks the shape of parsed animation JSON before values are read from it, and builds the context
 * a whole-file read starts with. A check that finds nothing wrong simply returns; otherwise it
 * reports through the context's Fail.
 */
#include "platform/animation/ContentRead.h"

namespace mm::animation {

void ExpectObject(const Json& j, const ReadContext& ctx, const char* what,
                  std::initializer_list<std::string_view> allowed) {
    if (!j.is_object())
        ctx.Fail(std::string("expected ") + what + " (an object), found " + mm::detail::JsonTypeName(j));
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        // Failing on the child context puts the offending key itself on the reported path.
        ctx.Child(key).Fail("unknown key \"" + key + "\" in " + what + " (expected: " + list + ")");
    }
}

void ExpectArray(const Json& j, const ReadContext& ctx, const char* what) {
    if (!j.is_array()) ctx.Fail(std::string("expected ") + what + " (an array), found " + mm::detail::JsonTypeName(j));
}

void Require(const Json& j, const ReadContext& ctx, std::string_view key) {
    if (!j.contains(key)) ctx.Fail("missing \"" + std::string(key) + "\"");
}

ReadContext FileContext(const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    // The file name is captured by value because the context is returned and may outlive the
    // caller's string.
    ctx.resolve = [file](const Json&) -> std::pair<GameObject*, Component*> {
        throw ContentError(file + ": animation assets cannot refer to scene objects");
    };
    // Deferred work runs at once, inside the read, so it must not count on anything read later.
    ctx.defer = [](std::function<void()> fn) { fn(); };
    return ctx;
}

}  // namespace mm::animation
