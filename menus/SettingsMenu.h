#pragma once
// The settings screen, one panel that the main menu and the pause menu both open: music and effects
// volume, camera sensitivity and invert look, full screen and window size, drawing quality (shadows off,
// low or high, multisampling, render scale), and the rebindable keyboard keys and gamepad buttons with a
// reset. Every change is applied at once where it can be (volumes are heard on the next frame, bindings
// reach the input layer, the camera follows on its next aim, the drawing quality shows on the next frame)
// and stored in settings.json; the window's size and full screen take effect at the next start.
//
// The main menu's sound switch stays the master: switched off, nothing is heard (the global audio pause,
// as before) whatever the volumes say. Raising a volume here switches it back on, so the change is heard.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Bindings.h"
#include "platform/services/PlayerSettings.h"

namespace mm {
class Button;
class Slider;
class Text;
}  // namespace mm

/// Applies the volumes and the drawing quality of `settings` to the audio and drawing layers.
void ApplyPlayerSettings(const mm::PlayerSettings& settings);

/// The settings panel's behaviour; its rows are children found by name (see tools/gen_settings_panel.py).
class SettingsMenu : public mm::Behaviour {
public:
    /// Finds the rows and wires their buttons.
    void Awake() override;
    /// Shows the stored values.
    void OnEnable() override;
    /// A capture still waiting ends with the panel.
    void OnDisable() override;
    /// While a binding waits for its key: the first key (or pad button) pressed this frame.
    void Update() override;

    /// The volumes and the camera sensitivity, by `steps` of 10 (percent).
    void StepMusic(int steps);
    void StepEffects(int steps);
    void StepSensitivity(int steps);
    /// The on / off rows.
    void ToggleInvertLook();
    void ToggleFullScreen();
    /// The shadows' switch steps Off, Low, High and round again.
    void ToggleShadows();
    /// The choice rows, one choice up or down.
    void StepWindowSize(int steps);
    void StepMultisampling(int steps);
    void StepRenderScale(int steps);
    /// Waits for the next key (RebindKey) or gamepad button (RebindPad) for an action ("Jump"); Escape
    /// (or the pad's back or start) cancels.
    void RebindKey(std::string action);
    void RebindPad(std::string action);
    /// Back to the content's controls; the stored bindings are forgotten.
    void ResetBindings();
    /// Hides the panel.
    void Close();

    /// True while a binding waits for its key, and once right after Escape cancelled one: the back key
    /// is then the panel's, not the screen's.
    static bool KeepsBackKey();

    std::string message;  ///< the line at the bottom: the last change, or why a key was refused

    static void Describe(mm::TypeInfo<SettingsMenu>& t);

private:
    struct Row {
        mm::Ref<mm::Text> value;  // number or choice shown
        mm::Ref<mm::Slider> bar;  // volume bars
        mm::Ref<mm::Text> switchLabel;
    };
    mm::GameObject& Child(const std::string& path) const;
    mm::Button& ButtonAt(const std::string& path) const;
    mm::Text& TextAt(const std::string& path) const;
    void Change(const mm::PlayerSettings& next, const std::string& said);
    void StepVolume(int mm::PlayerSettings::*field, int steps, const char* what);
    void SetVolume(int mm::PlayerSettings::*field, int value, bool raised, const char* what);
    void SetFromBar(const std::string& row, float value);
    void StartCapture(const std::string& action, mm::BindingSlot slot);
    void EndCapture();
    void Refresh();
    void Say(const std::string& text);

    Row music_, effects_, sensitivity_, windowSize_, multisampling_, renderScale_;
    Row invertLook_, fullScreen_, shadows_;
    mm::Ref<mm::Text> message_;
    const mm::BindableAction* capturing_ = nullptr;
    mm::BindingSlot captureSlot_ = mm::BindingSlot::Keyboard;
    bool wired_ = false;
};
