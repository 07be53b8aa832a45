/*
 * Turns button presses, bar drags and key presses into stored settings and shows the result in the
 * rows. Awake finds the rows and attaches the listeners; a press then copies the current settings,
 * alters the copy and hands it to Change, which stores, applies and redraws. Bindings go another
 * way: StartCapture marks an action as waiting, Update takes the next fitting key and passes it to
 * the input layer and the stored bindings. Two file-wide variables, shared by all panels, let
 * KeepsBackKey tell a screen that Escape belonged to a waiting binding.
 */
#include "menus/SettingsMenu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "framework/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSubsystem.h"
#include "platform/render/Quality.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace mm;

namespace {

struct WindowSize {
    int width;
    int height;
};
// Must stay sorted by area, smallest first: StepWindowSize finds the neighbours of an unlisted
// size by walking this list in order.
constexpr std::array<WindowSize, 6> kWindowSizes = {
    {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};

constexpr int kVolumeStep = 10;
constexpr int kScaleStep = 10;

// The one panel whose binding waits for a key, and the frame Escape last ended a wait.
const SettingsMenu* g_capturing = nullptr;
// -1 stands for no recent cancel. Update writes the frame, KeepsBackKey reads and clears it.
int g_escapeFrame = -1;

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

std::string SizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

std::string SamplesText(int samples) {
    return samples == 0 ? "Off" : std::to_string(samples) + "x";
}

// "Space", "W", "A" (for the pad's A), "Dpad up", "-" for none.
std::string KeyText(KeyCode key, BindingSlot slot) {
    if (key == KeyCode::None) return "-";
    std::string shown = KeyDisplayName(KeyName(key));
    // The prefix with its space is eight characters long, so "Gamepad A" is cut to "A". In the
    // keyboard slot the name stays whole.
    if (slot == BindingSlot::Gamepad && shown.starts_with("Gamepad ")) shown = shown.substr(8);
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
}

std::string ShadowsText(const PlayerSettings& s) {
    if (!s.shadows) return "Off";
    return s.shadowQuality == PlayerSettings::kLowShadows ? "Low" : "High";
}

// Null when no input subsystem is current, so callers have to test the result before they touch
// it.
InputState* Devices() {
    InputSubsystem* input = InputSubsystem::Current();
    return input ? &input->state() : nullptr;
}

// The sound switch of the main menu, when the panel is on that screen.
void ShowSoundSwitch(bool on) {
    GameObject* go = Engine::Current().FindByPath("Canvas/SoundToggle", false);
    if (Toggle* toggle = go ? go->GetComponent<Toggle>() : nullptr) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// Volumes are stored as 0 to 100 and handed on as 0 to 1, so 70 becomes 0.7. Window size and full
// screen are not touched here, which is why their messages speak of the next start.
void ApplyPlayerSettings(const PlayerSettings& s) {
    AudioListener::SetMusicVolume(static_cast<float>(s.musicVolume) / 100.0f);
    AudioListener::SetEffectsVolume(static_cast<float>(s.effectsVolume) / 100.0f);
    render::RenderQuality& quality = render::CurrentRenderQuality();
    quality.shadows = s.shadows;
    quality.shadowDetail =
        s.shadowQuality == PlayerSettings::kLowShadows ? render::ShadowDetail::Low : render::ShadowDetail::High;
    quality.renderScale = s.renderScale;
    quality.multisampling = s.multisampling;
}

// The path is relative to the panel's own object. A missing child throws instead of giving null,
// so ButtonAt, TextAt and Awake can use the result without a test, and the error names the panel
// and the path.
GameObject& SettingsMenu::Child(const std::string& path) const {
    Transform* t = transform()->Find(path);
    if (!t) throw MissingReference(gameObject()->Path() + " has no " + path + " for its SettingsMenu");
    return *t->gameObject();
}

Button& SettingsMenu::ButtonAt(const std::string& path) const {
    Button* b = Child(path).GetComponent<Button>();
    if (!b) throw MissingReference(gameObject()->Path() + "/" + path + " has no Button for its SettingsMenu");
    return *b;
}

Text& SettingsMenu::TextAt(const std::string& path) const {
    Text* t = Child(path).GetComponent<Text>();
    if (!t) throw MissingReference(gameObject()->Path() + "/" + path + " has no Text for its SettingsMenu");
    return *t;
}

void SettingsMenu::Awake() {
    // A second run would add every listener again, and one press would then step twice.
    if (wired_) return;
    auto on = [this](const std::string& path, std::function<void()> fn) {
        ButtonAt(path).onClick.AddListener(std::move(fn));
    };
    auto stepper = [&](const std::string& row, Row& shown, void (SettingsMenu::*step)(int), bool bar) {
        // `step` is captured by value because the listener is called long after Awake's locals are
        // gone; the same holds for `row` and `name` in the listeners below.
        on(row + "/Down", [this, step] { (this->*step)(-1); });
        on(row + "/Up", [this, step] { (this->*step)(1); });
        shown.value = &TextAt(row + "/Value");
        if (bar) {
            Slider* slider = Child(row + "/Bar").GetComponent<Slider>();
            if (!slider)
                throw MissingReference(gameObject()->Path() + "/" + row + "/Bar has no Slider for its SettingsMenu");
            shown.bar = slider;
            // A press or drag on the bar sets the value under the pointer, to the nearest step.
            slider->onValueChanged.AddListener([this, row](float v) { SetFromBar(row, v); });
        }
    };
    stepper("Music", music_, &SettingsMenu::StepMusic, true);
    stepper("Effects", effects_, &SettingsMenu::StepEffects, true);
    stepper("Sensitivity", sensitivity_, &SettingsMenu::StepSensitivity, true);
    stepper("WindowSize", windowSize_, &SettingsMenu::StepWindowSize, false);
    stepper("Multisampling", multisampling_, &SettingsMenu::StepMultisampling, false);
    stepper("RenderScale", renderScale_, &SettingsMenu::StepRenderScale, false);
    auto toggle = [&](const std::string& row, Row& shown, void (SettingsMenu::*flip)()) {
        on(row + "/Switch", [this, flip] { (this->*flip)(); });
        shown.switchLabel = &TextAt(row + "/Switch/Label");
    };
    toggle("InvertLook", invertLook_, &SettingsMenu::ToggleInvertLook);
    toggle("FullScreen", fullScreen_, &SettingsMenu::ToggleFullScreen);
    toggle("Shadows", shadows_, &SettingsMenu::ToggleShadows);
    // The same limits as the clamp in StepSensitivity, so the bar's two ends stand for the lowest
    // and highest value that can be stored.
    sensitivity_.bar->minValue = 10;
    sensitivity_.bar->maxValue = 300;
    for (const BindableAction& action : BindableActions()) {
        const std::string name = action.name;
        on(name + "/Key", [this, name] { RebindKey(name); });
        on(name + "/Pad", [this, name] { RebindPad(name); });
    }
    on("ResetButton", [this] { ResetBindings(); });
    on("CloseButton", [this] { Close(); });
    message_ = &TextAt("Message");
    // Set last: if a missing child throws on the way here, the flag stays false and Refresh leaves
    // the half-filled rows alone.
    wired_ = true;
}

void SettingsMenu::OnEnable() {
    // The line from the last visit is dropped before Refresh writes the message out, so an old
    // change is not shown as if it had just happened.
    message.clear();
    if (!GameManager::Instance().SoundOn) message = "The sound is switched off: raise a volume to switch it on";
    Refresh();
}

void SettingsMenu::OnDisable() {
    // Without this a hidden panel would stay in g_capturing, and KeepsBackKey would go on
    // withholding the back key from the screen.
    EndCapture();
}

void SettingsMenu::Say(const std::string& text) {
    message = text;
    if (message_.Alive()) message_->text = message;
}

void SettingsMenu::Refresh() {
    // The row references are filled by Awake; before that there is nothing to write to.
    if (!wired_) return;
    const PlayerSettings& s = CurrentPlayerSettings();
    auto number = [](Row& row, int v, const std::string& shown) {
        row.value->text = shown;
        // Set without notifying, because the bar's listener is SetFromBar, which ends in Change
        // and so would call Refresh again from within Refresh.
        if (row.bar.Alive()) row.bar->SetValueWithoutNotify(static_cast<float>(v));
    };
    number(music_, s.musicVolume, std::to_string(s.musicVolume));
    number(effects_, s.effectsVolume, std::to_string(s.effectsVolume));
    number(sensitivity_, s.cameraSensitivity, std::to_string(s.cameraSensitivity) + "%");
    // This row and the next two have no bar, so the 0 is never used.
    number(windowSize_, 0, SizeText(s.windowWidth, s.windowHeight));
    number(multisampling_, 0, SamplesText(s.multisampling));
    number(renderScale_, 0, std::to_string(s.renderScale) + "%");
    invertLook_.switchLabel->text = OnOff(s.invertLook);
    fullScreen_.switchLabel->text = OnOff(s.fullScreen);
    shadows_.switchLabel->text = ShadowsText(s);
    const InputState* devices = Devices();
    // Without an input layer the labels fall back to the content's own bindings.
    const InputConfig config = devices ? devices->config() : InputSubsystem::ContentConfig();
    for (const BindableAction& action : BindableActions()) {
        for (BindingSlot slot : {BindingSlot::Keyboard, BindingSlot::Gamepad}) {
            const std::string path =
                std::string(action.name) + (slot == BindingSlot::Keyboard ? "/Key/Label" : "/Pad/Label");
            // Compares addresses, so it relies on FindBindableAction returning an element of the
            // same BindableActions() table that this loop walks.
            const bool waiting = capturing_ == &action && captureSlot_ == slot;
            TextAt(path).text = waiting ? "Press..." : KeyText(BoundKey(config, action, slot), slot);
        }
    }
    if (message_.Alive()) message_->text = message;
}

// Common end of the settings changes. Storing comes first because Refresh reads the current
// settings back rather than taking `next`; the message is set before Refresh as well, since
// Refresh writes it out.
void SettingsMenu::Change(const PlayerSettings& next, const std::string& said) {
    SetCurrentPlayerSettings(next);
    ApplyPlayerSettings(next);
    message = said;
    Refresh();
}

void SettingsMenu::SetFromBar(const std::string& row, float value) {
    // Rounds to the nearest ten: 44 gives 40 and 47 gives 50. For the sensitivity row the distance
    // is then turned into steps, so a drag from 100 to 147 becomes (150 - 100) / 10 = 5 steps.
    const int v = static_cast<int>(std::lround(value / 10.0f)) * 10;
    const PlayerSettings& s = CurrentPlayerSettings();
    if (row == "Music")
        SetVolume(&PlayerSettings::musicVolume, v, v > s.musicVolume, "Music volume");
    else if (row == "Effects")
        SetVolume(&PlayerSettings::effectsVolume, v, v > s.effectsVolume, "Effects volume");
    else if (row == "Sensitivity")
        StepSensitivity((v - s.cameraSensitivity) / 10);
}

void SettingsMenu::StepVolume(int PlayerSettings::*field, int steps, const char* what) {
    SetVolume(field, CurrentPlayerSettings().*field + steps * kVolumeStep, steps > 0, what);
}

// `raised` carries what the player asked for, not what came of it: pressing Up at 100 leaves the
// volume at 100 but still switches the sound on. `field` selects the volume, so music and effects
// share this code.
void SettingsMenu::SetVolume(int PlayerSettings::*field, int value, bool raised, const char* what) {
    PlayerSettings s = CurrentPlayerSettings();
    s.*field = std::clamp(value, 0, 100);
    std::string said = std::string(what) + " " + std::to_string(s.*field);
    // The sound switch is the master; raising a volume means the player wants to hear it.
    if (raised && !GameManager::Instance().SoundOn) {
        // Changes the game's own flag first and then the switch on screen, which is set without
        // notifying its listeners.
        GameManager::Instance().SoundOn = true;
        ShowSoundSwitch(true);
        if (Time::timeScale() > 0) AudioListener::SetPause(false);  // a frozen game stays silent until it resumes
        said += "; the sound is on";
    }
    Change(s, said);
}

void SettingsMenu::StepMusic(int steps) {
    StepVolume(&PlayerSettings::musicVolume, steps, "Music volume");
}

void SettingsMenu::StepEffects(int steps) {
    StepVolume(&PlayerSettings::effectsVolume, steps, "Effects volume");
}

void SettingsMenu::StepSensitivity(int steps) {
    PlayerSettings s = CurrentPlayerSettings();
    // Works in tens between 10 and 300, so a step beyond either end stays there and is still
    // reported.
    s.cameraSensitivity = std::clamp(s.cameraSensitivity + steps * 10, 10, 300);
    Change(s, "Camera sensitivity " + std::to_string(s.cameraSensitivity) + "%");
}

void SettingsMenu::ToggleInvertLook() {
    PlayerSettings s = CurrentPlayerSettings();
    s.invertLook = !s.invertLook;
    Change(s, "Invert look " + OnOff(s.invertLook));
}

void SettingsMenu::ToggleFullScreen() {
    PlayerSettings s = CurrentPlayerSettings();
    s.fullScreen = !s.fullScreen;
    Change(s, "Full screen " + OnOff(s.fullScreen) + " from the next start (F11 switches now)");
}

void SettingsMenu::ToggleShadows() {
    // Off, Low, High and round again.
    PlayerSettings s = CurrentPlayerSettings();
    if (!s.shadows) {
        // Both values are set, because switching the shadows off leaves the quality at High; the
        // round then starts at Low again.
        s.shadows = true;
        s.shadowQuality = PlayerSettings::kLowShadows;
    } else if (s.shadowQuality == PlayerSettings::kLowShadows) {
        s.shadowQuality = PlayerSettings::kHighShadows;
    } else {
        s.shadows = false;
    }
    Change(s, "Shadows " + ShadowsText(s));
}

void SettingsMenu::StepWindowSize(int steps) {
    PlayerSettings s = CurrentPlayerSettings();
    // From a stored size that is no choice, the step goes to the next choice that way.
    const long area = static_cast<long>(s.windowWidth) * s.windowHeight;
    // -1 means the stored size is not in the list. The search below then picks the neighbour
    // opposite to the step, so that adding the step lands on the wanted choice. For 1440 x 900
    // (1,296,000 pixels), Up settles on index 1 and moves to 2, 1600 x 900; Down settles on index
    // 2 and moves to 1, 1366 x 768.
    int index = -1;
    for (size_t i = 0; i < kWindowSizes.size(); ++i)
        if (kWindowSizes[i].width == s.windowWidth && kWindowSizes[i].height == s.windowHeight)
            index = static_cast<int>(i);
    if (index < 0) {
        index = steps > 0 ? -1 : static_cast<int>(kWindowSizes.size());
        for (size_t i = 0; i < kWindowSizes.size(); ++i) {
            const long a = static_cast<long>(kWindowSizes[i].width) * kWindowSizes[i].height;
            if (a < area) index = steps > 0 ? static_cast<int>(i) : index;
            if (a > area && steps < 0 && index == static_cast<int>(kWindowSizes.size())) index = static_cast<int>(i);
        }
    }
    // Keeps the ends in place. A stored size below the smallest choice also ends here: 800 x 600
    // stepped down gives index -1, which becomes 0, so 1280 x 720 is taken.
    index = std::clamp(index + steps, 0, static_cast<int>(kWindowSizes.size()) - 1);
    s.windowWidth = kWindowSizes[static_cast<size_t>(index)].width;
    s.windowHeight = kWindowSizes[static_cast<size_t>(index)].height;
    Change(s, "Window size " + SizeText(s.windowWidth, s.windowHeight) + " from the next start");
}

void SettingsMenu::StepMultisampling(int steps) {
    PlayerSettings s = CurrentPlayerSettings();
    const auto& choices = PlayerSettings::kMultisampling;
    const int count = static_cast<int>(std::size(choices));
    // A stored value that is no choice gives `count`, one past the end; the clamp below then lands
    // on the last choice for a step either way.
    const int at = static_cast<int>(std::ranges::find(choices, s.multisampling) - std::begin(choices));
    s.multisampling = choices[std::clamp(at + steps, 0, count - 1)];
    Change(s, "Multisampling " + SamplesText(s.multisampling));
}

void SettingsMenu::StepRenderScale(int steps) {
    PlayerSettings s = CurrentPlayerSettings();
    // Below 100 the scene is drawn smaller than full size; the clamp allows no less than 50 and no
    // more than 100, so a stored 95 stepped up becomes 100.
    s.renderScale = std::clamp(s.renderScale + steps * kScaleStep, 50, 100);
    Change(s, "Render scale " + std::to_string(s.renderScale) + "%");
}

void SettingsMenu::StartCapture(const std::string& name, BindingSlot slot) {
    const BindableAction* action = FindBindableAction(name);
    if (!action) {
        LogWarning("SettingsMenu: no control named \"" + name + "\"");
        return;
    }
    // A wait already running on this panel is simply replaced; Refresh then gives the earlier row
    // its key name back. An unknown name returned above and leaves such a wait untouched.
    capturing_ = action;
    captureSlot_ = slot;
    g_capturing = this;
    message = std::string(slot == BindingSlot::Keyboard ? "Press a key for " : "Press a gamepad button for ") +
              action->label + " (Escape cancels)";
    Refresh();
}

void SettingsMenu::RebindKey(std::string action) {
    StartCapture(action, BindingSlot::Keyboard);
}

void SettingsMenu::RebindPad(std::string action) {
    StartCapture(action, BindingSlot::Gamepad);
}

void SettingsMenu::EndCapture() {
    capturing_ = nullptr;
    // Cleared only by its owner, so hiding or closing one panel does not end the wait of another.
    if (g_capturing == this) g_capturing = nullptr;
}

// Asking uses up the answer. With Escape taken in frame 120, a question in frame 120 or 121 gets
// true once and false after that; a first question in frame 122 gets false, since 120 is less than
// 122 - 1.
bool SettingsMenu::KeepsBackKey() {
    if (g_capturing) return true;
    // The screen asks once, after the frame whose Escape ended the wait (the frame counter may have
    // moved on by then).
    const bool justCancelled = g_escapeFrame >= 0 && g_escapeFrame >= Time::frameCount() - 1;
    g_escapeFrame = -1;
    return justCancelled;
}

void SettingsMenu::Update() {
    if (!capturing_) return;
    InputState* devices = Devices();
    if (!devices) return;
    // Codes are tried in rising order, so of several fitting keys pressed in the same frame the
    // one with the lowest code is taken.
    for (int code = 1; code < static_cast<int>(KeyCode::Count); ++code) {
        const KeyCode key = static_cast<KeyCode>(code);
        if (!devices->GetKeyDown(key)) continue;
        const std::string_view pad = GamepadButtonName(key);
        // Tested before the slot, so the pad's back or start also cancels a wait for a keyboard
        // key, and none of these three can be bound here.
        if (key == KeyCode::Escape || pad == "gamepad back" || pad == "gamepad start") {
            g_escapeFrame = Time::frameCount();
            EndCapture();
            message = "Nothing changed";
            Refresh();
            return;
        }
        if (!FitsSlot(key, captureSlot_)) continue;  // a mouse click or the other kind of device: keep waiting
        // Taken before EndCapture, which sets capturing_ to null. The reference stays good because
        // it names the action itself, not the member.
        const BindableAction& action = *capturing_;
        const BindingSlot slot = captureSlot_;
        EndCapture();
        // Rebind works on a copy. An empty text means it accepted the key; otherwise the copy is
        // dropped and the live bindings and stored ones stay as they were.
        InputConfig config = devices->config();
        if (std::string refused = Rebind(config, action, slot, key); !refused.empty()) {
            message = refused + ": not changed";
        } else {
            devices->Configure(std::move(config));
            StoreBinding(Settings(), action, slot, key);
            message = std::string(action.label) + ": " + KeyText(key, slot);
        }
        // Runs after EndCapture, so the row's "Press..." gives way to the key now in force,
        // whether the new one was taken or refused.
        Refresh();
        return;
    }
}

void SettingsMenu::ResetBindings() {
    // Ends a wait first, so the next key press is not bound on top of the restored controls.
    EndCapture();
    ForgetStoredBindings(Settings());
    // Without an input layer only the stored bindings are dropped.
    if (InputState* devices = Devices()) devices->Configure(InputSubsystem::ContentConfig());
    message = "The controls are back to their defaults";
    Refresh();
}

void SettingsMenu::Close() {
    // No redraw is needed for a label still reading "Press...": OnEnable refreshes the rows when
    // the panel is shown again.
    EndCapture();
    gameObject()->SetActive(false);
}

void SettingsMenu::Describe(TypeInfo<SettingsMenu>& t) {
    // Lists what can be reached by name from outside the class: the message and the panel's
    // actions. The steppers take a signed number of steps and the two rebind operations an
    // action's name.
    t.Field("message", &SettingsMenu::message)
        .Op("StepMusic", &SettingsMenu::StepMusic)
        .Op("StepEffects", &SettingsMenu::StepEffects)
        .Op("StepSensitivity", &SettingsMenu::StepSensitivity)
        .Op("ToggleInvertLook", &SettingsMenu::ToggleInvertLook)
        .Op("ToggleFullScreen", &SettingsMenu::ToggleFullScreen)
        .Op("ToggleShadows", &SettingsMenu::ToggleShadows)
        .Op("StepWindowSize", &SettingsMenu::StepWindowSize)
        .Op("StepMultisampling", &SettingsMenu::StepMultisampling)
        .Op("StepRenderScale", &SettingsMenu::StepRenderScale)
        .Op("RebindKey", &SettingsMenu::RebindKey)
        .Op("RebindPad", &SettingsMenu::RebindPad)
        .Op("ResetBindings", &SettingsMenu::ResetBindings)
        .Op("Close", &SettingsMenu::Close);
}
