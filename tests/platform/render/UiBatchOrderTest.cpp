// The order UI graphics are drawn in to share draws: overlapping graphics keep their order, the rest
// gather into runs of one texture and clip.
#include <algorithm>
#include <random>
#include <string>

#include "platform/render/UiBatchOrder.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

using render::UiBatchItem;
using render::UiBatchOrder;

// Draws the batch makes of graphics in this order: plain white joins any texture's draw, another
// texture or clip starts a new one.
int Draws(const std::vector<UiBatchItem>& items, const std::vector<uint32_t>& order) {
    int draws = 0;
    uint32_t texture = 0, clip = 0;
    for (size_t n = 0; n < order.size(); ++n) {
        const UiBatchItem& item = items[order[n]];
        const bool joins = n > 0 && item.clip == clip && (item.texture == 0 || texture == 0 || item.texture == texture);
        if (!joins) {
            ++draws;
            texture = 0;
        }
        if (item.texture != 0) texture = item.texture;
        clip = item.clip;
    }
    return draws;
}

// Every graphic once, and every two that overlap in the order they were given; a message names the
// first fault.
std::string Fault(const std::vector<UiBatchItem>& items, const std::vector<uint32_t>& order) {
    if (order.size() != items.size())
        return "drew " + std::to_string(order.size()) + " of " + std::to_string(items.size());
    std::vector<size_t> at(items.size(), items.size());
    for (size_t n = 0; n < order.size(); ++n) {
        if (order[n] >= items.size() || at[order[n]] != items.size())
            return "graphic " + std::to_string(order[n]) + " twice or unknown";
        at[order[n]] = n;
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[i].bounds.Overlaps(items[j].bounds) && at[i] > at[j])
                return "graphic " + std::to_string(j) + " drawn before " + std::to_string(i) + ", which it overlaps";
    return "";
}

TEST(UiBatchOrderTest, OverlappingGraphicsKeepTheirOrderAndTheRestShareRuns) {
    constexpr uint32_t kSprite = 7, kBold = 8, kRegular = 9;
    // A button: its sliced sprite at x, its text inside it.
    auto button = [](float x) {
        return std::vector<UiBatchItem>{{{x, 0, 100, 40}, kSprite, 0}, {{x + 10, 10, 80, 20}, kBold, 0}};
    };
    auto join = [](std::vector<std::vector<UiBatchItem>> parts) {
        std::vector<UiBatchItem> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* what;
        std::vector<UiBatchItem> items;
        std::vector<uint32_t> order;
        int draws;
    };
    const Case cases[] = {
        {"overlapping graphics of different textures keep their order",
         {{{0, 0, 50, 50}, kSprite, 0}, {{25, 25, 50, 50}, kBold, 0}, {{40, 40, 50, 50}, kSprite, 0}},
         {0, 1, 2},
         3},
        {"apart, graphics of one texture share a draw whatever lies between",
         {{{0, 0, 10, 10}, kSprite, 0},
          {{20, 0, 10, 10}, kBold, 0},
          {{40, 0, 10, 10}, kSprite, 0},
          {{60, 0, 10, 10}, kBold, 0}},
         {0, 2, 1, 3},
         2},
        {"overlapping graphics of one texture keep their order inside their run",
         {{{0, 0, 50, 50}, kSprite, 0}, {{100, 0, 10, 10}, kBold, 0}, {{25, 25, 50, 50}, kSprite, 0}},
         {0, 2, 1},
         2},
        {"rectangles that only touch do not overlap",
         {{{0, 0, 50, 50}, kSprite, 0}, {{50, 0, 50, 50}, kBold, 0}, {{0, 50, 50, 50}, kSprite, 0}},
         {0, 2, 1},
         2},
        {"a row of buttons: all sprites, then all texts",
         join({button(0), button(110), button(220), button(330)}),
         {0, 2, 4, 6, 1, 3, 5, 7},
         2},
        {"a panel of plain white under the buttons and a label joins the first draw",
         join({{{{0, 0, 500, 100}, 0, 0}}, button(0), button(110), {{{240, 10, 100, 20}, kRegular, 0}}}),
         {0, 1, 3, 5, 2, 4},
         3},
        {"a label apart joins the texts' run of a later layer",
         join({button(0), {{{0, 60, 100, 20}, kBold, 0}}, button(110)}),
         {0, 3, 1, 2, 4},
         2},
        {"one texture under two clips makes two runs",
         {{{0, 0, 10, 10}, kSprite, 1}, {{20, 0, 10, 10}, kSprite, 0}, {{40, 0, 10, 10}, kSprite, 1}},
         {0, 2, 1},
         2},
        {"one texture under different clips keeps its order where it overlaps",
         {{{0, 0, 50, 50}, kSprite, 1}, {{25, 0, 50, 50}, kSprite, 2}, {{50, 0, 50, 50}, kSprite, 1}},
         {0, 1, 2},
         3},
        {"nothing to draw", {}, {}, 0},
    };
    UiBatchOrder order;  // one for all, as the renderer keeps it from frame to frame
    for (const Case& c : cases) {
        const std::vector<uint32_t>& got = order.Order(c.items);
        EXPECT_EQ(got, c.order) << c.what;
        EXPECT_EQ(Fault(c.items, got), "") << c.what;
        EXPECT_EQ(Draws(c.items, got), c.draws) << c.what;
    }
}

TEST(UiBatchOrderTest, CrowdedScreensKeepEveryOverlapInOrderAndNeverNeedMoreDraws) {
    // Screens of a few hundred graphics of a handful of textures and clips, big and small, many overlapping.
    std::mt19937 random(18);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    UiBatchOrder order;
    for (int screen = 0; screen < 40; ++screen) {
        std::vector<UiBatchItem> items(50 + pick(300));
        const uint32_t textures = 1 + pick(5), clips = 1 + pick(3);
        for (UiBatchItem& item : items) {
            const float big = pick(8) == 0 ? 400.0f : 60.0f;
            item.bounds = {static_cast<float>(pick(1200)), static_cast<float>(pick(700)),
                           static_cast<float>(1 + pick(static_cast<uint32_t>(big))),
                           static_cast<float>(1 + pick(static_cast<uint32_t>(big / 2)))};
            item.texture = pick(textures);
            item.clip = pick(clips);
        }
        std::vector<uint32_t> plain(items.size());
        for (uint32_t i = 0; i < plain.size(); ++i) plain[i] = i;
        const std::vector<uint32_t>& got = order.Order(items);
        ASSERT_EQ(Fault(items, got), "") << "screen " << screen;
        EXPECT_LE(Draws(items, got), Draws(items, plain)) << "screen " << screen;
    }
}

}  // namespace
}  // namespace mm::test
