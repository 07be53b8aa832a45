#include "platform/render/UiBatchOrder.h"

#include <algorithm>

namespace mm::render {
namespace {

bool SameRun(const UiBatchItem& a, const UiBatchItem& b) {
    return a.texture == b.texture && a.clip == b.clip;
}

Rect Union(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.xMax(), b.xMax()) - left, std::max(a.yMax(), b.yMax()) - bottom};
}

}  // namespace

uint32_t UiBatchOrder::LayerOf(const std::vector<UiBatchItem>& items, const UiBatchItem& item) const {
    // Only the highest layer holding a graphic it overlaps bounds it from below: one above that layer
    // when one of those reads another texture or clip, else that layer itself.
    uint32_t lowest = 0;
    for (size_t k = usedLayers_; k-- > 0;) {
        const Layer& layer = layers_[k];
        if (!layer.box.Overlaps(item.bounds)) continue;
        bool overlaps = false, other = false;
        for (size_t c = 0; c < layer.chunks.size() && !other; ++c) {
            if (!layer.chunks[c].Overlaps(item.bounds)) continue;
            const size_t end = std::min(layer.items.size(), (c + 1) * kChunk);
            for (size_t n = c * kChunk; n < end; ++n) {
                const UiBatchItem& placed = items[layer.items[n]];
                if (!placed.bounds.Overlaps(item.bounds)) continue;
                overlaps = true;
                if (!SameRun(placed, item)) {
                    other = true;
                    break;
                }
            }
        }
        if (!overlaps) continue;
        lowest = static_cast<uint32_t>(other ? k + 1 : k);
        break;
    }
    // Above that, the first layer that already has its run, so that it joins that run's draw.
    for (size_t k = lowest; k < usedLayers_; ++k)
        for (const Run& run : layers_[k].runs)
            if (run.texture == item.texture && run.clip == item.clip) return static_cast<uint32_t>(k);
    return lowest;
}

void UiBatchOrder::EmitLayer(const std::vector<UiBatchItem>& items, Layer& layer) {
    // As the batch draws: plain white goes with any texture, another texture or clip starts a new draw.
    auto joins = [&](const Run& run) {
        return drawing_ && run.clip == clip_ && (run.texture == 0 || texture_ == 0 || run.texture == texture_);
    };
    for (size_t left = layer.runs.size(); left > 0; --left) {
        // The first run that continues the current draw, else the first one left.
        Run* next = nullptr;
        for (Run& run : layer.runs) {
            if (run.done) continue;
            if (!next) next = &run;
            if (joins(run)) {
                next = &run;
                break;
            }
        }
        if (!joins(*next)) texture_ = 0;
        if (next->texture != 0) texture_ = next->texture;
        clip_ = next->clip;
        drawing_ = true;
        next->done = true;
        for (uint32_t i : layer.items)
            if (items[i].texture == next->texture && items[i].clip == next->clip) order_.push_back(i);
    }
}

const std::vector<uint32_t>& UiBatchOrder::Order(const std::vector<UiBatchItem>& items) {
    for (size_t k = 0; k < usedLayers_; ++k) {
        layers_[k].items.clear();
        layers_[k].chunks.clear();
        layers_[k].runs.clear();
    }
    usedLayers_ = 0;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const UiBatchItem& item = items[i];
        const uint32_t k = LayerOf(items, item);
        if (k == usedLayers_) {
            if (layers_.size() == usedLayers_) layers_.emplace_back();
            layers_[usedLayers_++].box = item.bounds;
        }
        Layer& layer = layers_[k];
        layer.box = Union(layer.box, item.bounds);
        if (layer.items.size() % kChunk == 0)
            layer.chunks.push_back(item.bounds);
        else
            layer.chunks.back() = Union(layer.chunks.back(), item.bounds);
        layer.items.push_back(i);
        const bool known = std::any_of(layer.runs.begin(), layer.runs.end(), [&](const Run& run) {
            return run.texture == item.texture && run.clip == item.clip;
        });
        if (!known) layer.runs.push_back({item.texture, item.clip, false});
    }
    order_.clear();
    drawing_ = false;
    texture_ = clip_ = 0;
    for (size_t k = 0; k < usedLayers_; ++k) EmitLayer(items, layers_[k]);
    return order_;
}

}  // namespace mm::render
