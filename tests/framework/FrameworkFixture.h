#pragma once
// A running engine on the simulated clock with an empty data folder of its own, the game's types
// registered and the session back to its first-use state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "framework/GameManager.h"
#include "framework/Register.h"
#include "framework/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/Application.h"

namespace fwtest {

using mm::test::TempFolder;

/// One engine, one data folder, fresh session and save record per test.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        mm::SetLogToStderr(false);
        engine_ = std::make_unique<mm::Engine>();
        mm::App().SetDataFolder(data_.path().string());
        framework::RegisterTypes(mm::Types());
        GameManager::ResetForTests();
        SaveData::Instance = std::make_shared<SaveData>();
    }
    void TearDown() override {
        engine_.reset();
        mm::App().Reset();
    }

    mm::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataFolder() const { return data_.path(); }
    std::filesystem::path savePath() const { return data_.path() / "SavedGame.json"; }

private:
    TempFolder data_;
    std::unique_ptr<mm::Engine> engine_;
};

}  // namespace fwtest
