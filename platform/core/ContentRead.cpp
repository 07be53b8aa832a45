/*
 * Turns content text into a Json value and stops at the first fault with a ContentError that says
 * where it is. Both public parsers go through Parse, which feeds the parser's events to
 * DuplicateKeys: that gives the path of a repeated key, and the path reached when a number is
 * refused. The key and type checks work on the parsed value and report through the caller's
 * ReadContext. FileContext makes such a context for a file that stands alone.
 */
#include "platform/core/ContentRead.h"

#include <algorithm>
#include <set>
#include <vector>

namespace mm {
namespace {

/// Follows the parse and remembers where the first key that repeats inside one object is: the parser
/// itself would silently keep only one of the two values.
class DuplicateKeys {
public:
    bool operator()(int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
            case E::object_start:
                frames_.push_back({false});
                break;
            case E::array_start:
                frames_.push_back({true});
                break;
            case E::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                // Only the first repeat is kept, since no later key is checked once found_ is set.
                // In {"a":[{"b":1,"b":2}]} the second b meets the frames a, 0 and b; PathOfTop
                // leaves out the last, so the result is /a/0/b.
                if (found_.empty() && !f.keys.insert(f.key).second) found_ = PathOfTop() + "/" + f.key;
                break;
            }
            case E::object_end:
            case E::array_end:
                frames_.pop_back();
                // The closed container was itself a value of the one around it, so an enclosing
                // array moves on to its next index.
                Advance();
                break;
            case E::value:
                Advance();
                break;
        }
        return true;
    }
    /// JSON path of the first repeated key, or empty.
    const std::string& found() const { return found_; }
    /// JSON path of the value being read now (where the parse stopped, after a failure).
    std::string Current() const {
        std::string path;
        for (const Frame& f : frames_) path += "/" + (f.array ? std::to_string(f.index) : f.key);
        return path;
    }

private:
    struct Frame {
        bool array;
        size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    void Advance() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::string PathOfTop() const {
        std::string path;
        for (size_t i = 0; i + 1 < frames_.size(); ++i)
            path += "/" + (frames_[i].array ? std::to_string(frames_[i].index) : frames_[i].key);
        return path;
    }
    std::vector<Frame> frames_;
    std::string found_;
};

/// How a reader words text that is not JSON at all.
enum class SyntaxWording { Malformed, NotValid };

Json Parse(std::string_view text, const std::string& file, SyntaxWording wording) {
    DuplicateKeys keys;
    Json doc;
    try {
        // The parser copies its callback, so std::ref is needed for the events to reach this keys
        // object, which is read after the parse.
        doc = Json::parse(text.begin(), text.end(), std::ref(keys));
    } catch (const Json::parse_error& e) {
        // Line and column of the byte the parser stopped at.
        const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const size_t line =
            1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t column = (lineStart == std::string_view::npos || at == 0) ? at + 1 : at - lineStart;
        std::string reason = e.what();
        // The library's text carries its own line and column; only the reason after them is kept.
        if (size_t c = reason.find("column "); c != std::string::npos)
            if (size_t colon = reason.find(": ", c); colon != std::string::npos) reason = reason.substr(colon + 2);
        if (wording == SyntaxWording::NotValid)
            throw ContentError(file + ": not valid JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column) + ": " + reason);
        throw ContentError(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                           ": malformed JSON: " + reason);
    } catch (const Json::exception& e) {
        // Well-formed text the parser still refuses, such as a number too large for a double.
        std::string reason = e.what();
        if (size_t end = reason.find("] "); end != std::string::npos) reason = reason.substr(end + 2);
        throw ContentError(file + ":" + keys.Current() + ": malformed JSON: " + reason);
    }
    // Checked only after a full parse, so a syntax error later in the text is reported in place of
    // a repeated key.
    if (!keys.found().empty()) throw ContentError(file + ":" + keys.found() + ": the key appears twice in one object");
    return doc;
}

}  // namespace

Json ParseContentJson(std::string_view text, const std::string& file) {
    return Parse(text, file, SyntaxWording::Malformed);
}

Json ParsePictureJson(std::string_view text, const std::string& file) {
    return Parse(text, file, SyntaxWording::NotValid);
}

void CheckKeys(const Json& j, const ReadContext& ctx, std::string_view what,
               std::span<const std::string_view> allowed) {
    for (auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        const std::string in = what.empty() ? std::string() : " in " + std::string(what);
        ctx.Child(key).Fail("unknown key \"" + key + "\"" + in + " (expected: " + list + ")");
    }
}

void ExpectObject(const Json& j, const ReadContext& ctx, std::string_view what,
                  std::initializer_list<std::string_view> allowed) {
    // The type comes first because items() also walks arrays, where an index would be reported as
    // an unknown key.
    if (!j.is_object()) ctx.Fail("expected " + std::string(what) + " (an object), found " + detail::JsonTypeName(j));
    CheckKeys(j, ctx, what, allowed);
}

void ExpectArray(const Json& j, const ReadContext& ctx, std::string_view what) {
    if (!j.is_array()) ctx.Fail("expected " + std::string(what) + " (an array), found " + detail::JsonTypeName(j));
}

void Require(const Json& j, const ReadContext& ctx, std::string_view key) {
    if (!j.contains(key)) ctx.Fail("missing \"" + std::string(key) + "\"");
}

ReadContext FileContext(const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    ctx.resolve = [file](const Json&) -> std::pair<GameObject*, Component*> {
        throw ContentError(file + ": an asset file cannot refer to scene objects");
    };
    // Deferred work runs at once, as there are no objects to wait for; a ContentScope instead
    // keeps a list for Resolve.
    ctx.defer = [](std::function<void()> fn) { fn(); };
    return ctx;
}

}  // namespace mm
