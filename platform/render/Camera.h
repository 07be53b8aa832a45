#pragma once
// Camera: a viewpoint the scene is drawn from. It looks along its object's +Z with +Y up; cameras draw
// in order of depth, each clearing to the sky, a colour or nothing first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// What a camera clears its view to before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A ray from the camera through a screen point.
struct CameraRay {
    Vector3 origin;     ///< on the near plane, metres
    Vector3 direction;  ///< unit length
};

/// A viewpoint.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;                                  ///< vertical field of view, degrees (perspective)
    float nearClipPlane = 0.3f;                              ///< nearest drawn distance, metres
    float farClipPlane = 1000;                               ///< farthest drawn distance, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  ///< what the view is cleared to
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};        ///< the clear colour of SolidColor (and of a missing sky)
    float depth = 0;                                         ///< cameras draw from lowest to highest depth
    bool orthographic = false;                               ///< parallel projection instead of perspective
    float orthographicSize = 5;                              ///< half the view's height in metres, orthographic only

    /// Camera space from world space (the inverse of the object's pose, scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    /// Clip space from camera space for a view of this aspect (width / height); OpenGL's -1..1 depth.
    Matrix4x4 ProjectionMatrix(float aspect) const;
    /// Screen pixels (origin bottom-left) of a world point on a screen of this size; z is the distance in
    /// metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    /// The same on the current screen (the window's drawable size).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at screen pixel (x, y) and z metres in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
    /// The ray from the camera through a screen point.
    CameraRay ScreenPointToRay(Vector2 screen, Vector2 screenSize) const;
    /// The ray through a viewport point ((0, 0) bottom-left, (1, 1) top-right).
    CameraRay ViewportPointToRay(Vector2 viewport) const;

    /// The first active, enabled camera tagged "MainCamera", else the first active, enabled camera.
    static Camera* main();
    /// Every active, enabled camera, in drawing order (depth, then hierarchy order).
    static std::vector<Camera*> allCameras();

    static void Describe(TypeInfo<Camera>& t);
};

}  // namespace mm
