#pragma once
// Which limb or weapon a hit box is.

/// A hit box's limb or weapon.
enum class ColliderType { RightHand = 0, LeftHand = 1, RightKick = 2, LeftKick = 3, Sword = 4, Base = 5 };
