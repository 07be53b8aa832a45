/*
 * Keeps one quality record, built with its defaults at first use.
 */
#include "platform/render/Quality.h"

namespace mm::render {

RenderQuality& CurrentRenderQuality() {
    static RenderQuality quality;
    return quality;
}

}  // namespace mm::render
