#pragma once
// A running engine on the simulated clock for the menu screens: an empty data folder of its own, the
// game's and the engine's types registered, input sampled (for the back key), the session back to its
// first-use state, and an ad sequencer stand-in that records the interstitials asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "ads/Register.h"
#include "framework/GameManager.h"
#include "framework/Register.h"
#include "framework/SaveData.h"
#include "framework/VKR_AdsManager.h"
#include "menus/Register.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/Register.h"
#include "platform/packages/Register.h"
#include "platform/render/Register.h"
#include "platform/services/Application.h"
#include "platform/services/WebOpener.h"
#include "platform/ui/Register.h"

namespace menustest {

/// The repository's content folder (beside the tests folder).
inline std::filesystem::path ContentFolder() {
    return std::filesystem::path(MM_TEST_FIXTURES).parent_path().parent_path() / "content";
}

/// Records a value each frame after every Update (what the frame shows), until its object is gone.
class FrameProbe : public mm::Behaviour {
public:
    std::function<float()> read;         ///< the value to record
    std::vector<float>* seen = nullptr;  ///< where to record it
    void LateUpdate() override {
        if (read && seen) seen->push_back(read());
    }
};

using mm::test::TempFolder;

/// One engine, one data folder, a fresh session and save record per test.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        mm::SetLogToStderr(false);
        engine_ = std::make_unique<mm::Engine>();
        engine_->AddSubsystem<mm::InputSubsystem>(mm::InputConfig::Default());
        mm::App().SetDataFolder(data_.path().string());
        mm::input::RegisterTypes(mm::Types());
        mm::audio::RegisterTypes(mm::Types());
        mm::ui::RegisterTypes(mm::Types());
        mm::render::RegisterTypes(mm::Types());
        mm::packages::RegisterTypes(mm::Types());
        framework::RegisterTypes(mm::Types());
        mm::menus::RegisterTypes(mm::Types());
        Adq::RegisterTypes(mm::Types());  // the menu screens carry the promotion icon and strip
        mm::SetContentRoot(ContentFolder());
        GameManager::ResetForTests();
        SaveData::Instance = std::make_shared<SaveData>();
        mm::AudioListener::SetPause(false);
        VKR_AdsManager::SetInterstitialHandler([this](int id) { interstitials.push_back(id); });
        mm::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        VKR_AdsManager::SetInterstitialHandler({});
        mm::SetUrlLauncher({});
        mm::AudioListener::SetPause(false);
        engine_.reset();
        mm::App().Reset();
    }

    mm::Engine& engine() { return *engine_; }
    std::filesystem::path savePath() const { return data_.path() / "SavedGame.json"; }

    /// A new object under parent (at the root when null).
    mm::GameObject* Make(const std::string& name, mm::GameObject* parent = nullptr) {
        mm::GameObject* go = engine().CreateObject(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go;
    }
    /// Holds or lets go a key from the next frame on.
    void Key(mm::KeyCode key, bool held) { mm::Input::state()->SetKey(key, held); }

    std::vector<int> interstitials;   ///< sequence ids asked for, in order
    std::vector<std::string> opened;  ///< addresses opened in the browser

private:
    TempFolder data_;
    std::unique_ptr<mm::Engine> engine_;
};

}  // namespace menustest
