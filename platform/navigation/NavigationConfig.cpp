/*
 * Fills the navigation settings from JSON and rejects values outside their ranges. LoadFromContent
 * finds the file, LoadFile reads its text, and FromJson decodes it onto a default-constructed
 * struct and then runs the range checks. Bad content raises a ContentError, which LoadFromContent
 * turns into a log line and the defaults.
 */
#include "platform/navigation/NavigationConfig.h"

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

// The condition passed in is the accepted range, not the failure, so a NaN is rejected as well:
// these comparisons are false for it.
void Check(bool ok, const ReadContext& ctx, const char* key, const char* rule) {
    if (!ok) ctx.Child(key).Fail(rule);
}

}  // namespace

void NavigationConfig::Describe(TypeInfo<NavigationConfig>& t) {
    t.Field("agentRadius", &NavigationConfig::agentRadius)
        .Field("agentHeight", &NavigationConfig::agentHeight)
        .Field("agentClimb", &NavigationConfig::agentClimb)
        .Field("agentSlope", &NavigationConfig::agentSlope)
        .Field("cellSize", &NavigationConfig::cellSize)
        .Field("cellHeight", &NavigationConfig::cellHeight)
        .Field("tileSize", &NavigationConfig::tileSize)
        .Field("maxObstacles", &NavigationConfig::maxObstacles)
        .Field("maxAgents", &NavigationConfig::maxAgents)
        .Field("maxAgentRadius", &NavigationConfig::maxAgentRadius);
}

NavigationConfig NavigationConfig::FromJson(const Json& j, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    NavigationConfig c;
    // Reads over the defaults already in c, so the checks below test the merged result, including
    // values the file left out.
    FieldCodec<NavigationConfig>::Read(c, j, ctx);
    Check(c.agentRadius >= 0, ctx, "agentRadius", "must not be negative");
    Check(c.agentHeight > 0, ctx, "agentHeight", "must be above 0");
    Check(c.agentClimb >= 0, ctx, "agentClimb", "must not be negative");
    Check(c.agentSlope >= 0 && c.agentSlope < 90, ctx, "agentSlope", "must be from 0 to below 90 degrees");
    Check(c.cellSize >= 0.01f, ctx, "cellSize", "must be at least 0.01");
    Check(c.cellHeight >= 0.01f, ctx, "cellHeight", "must be at least 0.01");
    Check(c.tileSize >= 8 && c.tileSize <= 255, ctx, "tileSize", "must be from 8 to 255");
    Check(c.maxObstacles >= 1 && c.maxObstacles <= 4096, ctx, "maxObstacles", "must be from 1 to 4096");
    Check(c.maxAgents >= 1 && c.maxAgents <= 4096, ctx, "maxAgents", "must be from 1 to 4096");
    Check(c.maxAgentRadius > 0, ctx, "maxAgentRadius", "must be above 0");
    return c;
}

NavigationConfig NavigationConfig::LoadFile(const std::filesystem::path& file, const std::string& name) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) throw ContentError(name + ": the navigation configuration cannot be read");
    return FromJson(ParseContentJson(*text, name), name);
}

NavigationConfig NavigationConfig::LoadFromContent() {
    const std::string name = "config/navigation.json";
    // A missing content folder and a missing file both give the defaults without a log line; only
    // a file that exists but is bad reaches the handler below.
    if (ContentRoot().empty()) return {};
    const std::filesystem::path file = ContentRoot() / name;
    if (!FileExists(file)) return {};
    // Only ContentError is turned into defaults; other exceptions pass on to the caller.
    try {
        return LoadFile(file, name);
    } catch (const ContentError& e) {
        LogError(std::string(e.what()) + "; the navigation mesh uses the default settings");
        return {};
    }
}

}  // namespace mm
