#pragma once
// What the tests of the player's forms start from: quiet logs, the game's types, a fresh session,
// normal time, default render settings and a data folder of their own (stored settings land there).
#include <gtest/gtest.h>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/services/Application.h"
#include "tests/TempFolder.h"

class FormsTest : public ::testing::Test {
protected:
    FormsTest() {
        mm::SetLogToStderr(false);
        mm::ClearLogHistory();
        mm::App().SetDataFolder(data.path().string());
        mm::app::RegisterAllTypes(mm::Types());
        GameManager::ResetForTests();
        mm::Time::SetTimeScale(1);
        mm::RenderSettings::Reset();
    }
    ~FormsTest() override {
        mm::RenderSettings::Reset();
        mm::App().Reset();
    }

    mm::test::TempFolder data;
    mm::Engine engine;
};
