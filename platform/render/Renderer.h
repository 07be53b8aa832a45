#pragma once
// Renderer: what every drawn component shares: its material slots. The slots hold shared materials
// (assets that other renderers may name too) until code asks for material() / materials(): then the
// renderer takes its own copies, so a change made through them never reaches another object.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace mm {

/// Base of the drawn components (mesh, particle, trail and line renderers).
class Renderer : public Behaviour {
public:
    /// The material slots as content sets them ("materials"); an empty slot draws in plain white.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    /// The material of the first slot, shared with whoever else uses it; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts a shared material into the first slot (the renderer no longer owns a copy there).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// The renderer's own copy of its first material, made on first use; null when there is no slot.
    std::shared_ptr<Material> material();
    /// Puts a material into the first slot as it is (the renderer uses that very object).
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    /// The renderer's own copies of every slot, made on first use.
    std::vector<std::shared_ptr<Material>> materials();
    /// Replaces every slot with these materials as they are.
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);
    /// True when the slot holds the renderer's own copy.
    bool OwnsMaterial(size_t slot) const { return slot < owned_.size() && owned_[slot]; }

    static void Describe(TypeInfo<Renderer>& t);

private:
    std::shared_ptr<Material> OwnedSlot(size_t slot);
    std::vector<bool> owned_;
};

}  // namespace mm
