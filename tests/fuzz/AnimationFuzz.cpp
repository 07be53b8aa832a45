// Animation content: a state machine (controller), a clip or a clip-override table, any bytes in a file
// under the content folder beside the real clips it may name. Each reader loads it or refuses it with an
// error naming the file; a clip that loads can be sampled at any time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kPath = "animation/fuzz/Input.json";

template <class Load>
void Refused(Load load) {
    try {
        load();
    } catch (const mm::ContentError& e) {
        fuzz::Check(std::string_view(e.what()).find("animation/fuzz/Input") != std::string_view::npos,
                    "the error names the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = fuzz::UseCopyOfContent();
    fuzz::WriteFile(root / kPath, std::string_view(reinterpret_cast<const char*>(data), size));
    mm::ClearContentCache();
    Refused([] { mm::AnimatorController::LoadAsset(kPath); });
    Refused([] { mm::AnimatorOverrideController::LoadAsset(kPath); });
    Refused([] {
        const std::shared_ptr<mm::AnimationClip> clip = mm::AnimationClip::LoadAsset(kPath);
        fuzz::Check(clip->length > 0 && std::isfinite(clip->length), "a clip has a length");
        for (float t : {-1.0f, 0.0f, 0.37f, clip->length, clip->length * 3.5f, 1e9f}) {
            const float at = clip->ClipTime(t);
            clip->RootVelocity(at);
            clip->RootTurn(at);
            for (const mm::TransformCurve& curve : clip->curves) {
                mm::SampleCurve(curve.position, at);
                mm::SampleCurve(curve.rotation, at);
            }
        }
    });
    mm::ClearLogHistory();
    return 0;
}
