#pragma once
// Something the robot can fight that lives until it dies: the enemies' health implements it in the
// gameplay folder, so the robot's aiming can ask without knowing the enemies' types.

/// Asked by the robot's aiming whether a target is still worth shooting at.
class Mortal {
public:
    /// False once the death has started.
    virtual bool IsAlive() const = 0;

protected:
    ~Mortal() = default;
};
