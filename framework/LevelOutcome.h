#pragma once
// What the session asks of the level controller of the gameplay scene: that an objective was completed
// or the level lost, and that the countdown stop or go on. The real controller (VKR_GameController) and
// the tests' stand-ins implement it; GameManager finds it on the object tagged "GameController".

/// The level controller as the session sees it.
class LevelOutcome {
public:
    /// An objective was completed (0) or the level lost (the game-over reason's index).
    virtual void OnLevelCheck(int reasonIndex) = 0;
    /// Stops (true) or restarts (false) the countdown of a timed level.
    virtual void SetTimerPaused(bool paused) = 0;

    /// The controller on the first active object tagged "GameController" that has one; null when none
    /// (a tagged object without a controller is logged as an error: it is a fault in the scene).
    static LevelOutcome* Find();

protected:
    ~LevelOutcome() = default;
};
