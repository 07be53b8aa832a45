/*
 * Makes the drawing enums and components known to reflection and adds the drawing step to an
 * engine.
 */
#include "platform/render/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/TrailRenderer.h"

namespace mm::render {

void RegisterTypes(TypeRegistry& registry) {
    // Each enum value is listed as a pair of its name and its number.
    RegisterEnum<PrimitiveType>(
        {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
    RegisterEnum<CameraClearFlags>({{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    RegisterEnum<LightType>({{"Directional", 0}, {"Point", 1}, {"Spot", 2}});
    RegisterEnum<ParticleSimulationSpace>({{"Local", 0}, {"World", 1}});

    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<SceneEnvironment>("SceneEnvironment");
    registry.Register<Renderer>("Renderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<LineRenderer>("LineRenderer");
}

// TrackEffect and SaveScreenshot look this subsystem up in the current engine: without it, effects
// go untracked and SaveScreenshot returns false with a reason.
void AddSubsystems(Engine& engine) {
    engine.AddSubsystem<RenderSubsystem>();
}

}  // namespace mm::render
