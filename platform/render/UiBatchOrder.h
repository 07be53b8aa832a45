#pragma once
// The order the screen's UI graphics are drawn in so that graphics reading one texture share a draw.
//
// Drawing order matters only where two graphics cover the same pixels. Each graphic gets a layer at
// least one above every earlier graphic it overlaps that reads another texture (or is cut by another
// clip), and at least that of every earlier one it overlaps with the same texture and clip; of those
// layers the lowest that already holds its texture and clip, else the lowest. Layers are drawn in turn,
// and inside a layer the graphics of one texture and clip form one run, in their own order. Graphics that
// overlap therefore keep their order, and graphics that do not can share a draw whatever lies between.
#include <cstdint>
#include <vector>

#include "platform/ui/Rect.h"

namespace mm::render {

/// One graphic as the ordering sees it.
struct UiBatchItem {
    Rect bounds;           ///< nothing it draws lies outside this, screen pixels
    uint32_t texture = 0;  ///< the texture it reads; 0: plain white, which joins the draw of any texture
    uint32_t clip = 0;     ///< the clip cutting it (0: none); graphics of different clips never share a draw
};

/// Works out drawing orders, keeping its storage from call to call.
class UiBatchOrder {
public:
    /// The indices of `items` (given in drawing order) in the order to draw them; valid until the next call.
    const std::vector<uint32_t>& Order(const std::vector<UiBatchItem>& items);

private:
    // The texture and clip of a run of one layer, and whether it has been drawn.
    struct Run {
        uint32_t texture = 0, clip = 0;
        bool done = false;
    };
    // Graphics placed one after another mostly lie near one another (a row, a panel): the box round each
    // kChunk of a layer lets the search pass them over at a glance.
    static constexpr size_t kChunk = 16;
    // The graphics of one layer, the box round them all and round each kChunk of them, and its runs.
    struct Layer {
        Rect box;
        std::vector<uint32_t> items;
        std::vector<Rect> chunks;
        std::vector<Run> runs;
    };
    uint32_t LayerOf(const std::vector<UiBatchItem>& items, const UiBatchItem& item) const;
    void EmitLayer(const std::vector<UiBatchItem>& items, Layer& layer);

    std::vector<Layer> layers_;  // the first usedLayers_ are this call's
    size_t usedLayers_ = 0;
    std::vector<uint32_t> order_;
    // The draw the next run may join: its clip and texture (0 while it holds only plain white).
    uint32_t texture_ = 0, clip_ = 0;
    bool drawing_ = false;
};

}  // namespace mm::render
