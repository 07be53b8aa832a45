#pragma once
// A fresh engine per test with the UI and render types registered and a content folder of its own that
// tests write small files into.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"
#include "tests/TempFolder.h"

namespace mm::test {

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : previousRoot_(ContentRoot()) {
        SetLogToStderr(false);
        ui::RegisterTypes(Types());
        render::RegisterTypes(Types());
        SetContentRoot(folder_.path());
    }
    ~RenderFixture() override { SetContentRoot(previousRoot_); }

    /// Writes a file under the test's content folder (folders are made as needed).
    void Write(const std::string& relative, const std::string& text) {
        const auto file = folder_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// A root object with a component of type T.
    template <class T>
    T* Make(const std::string& name, Vector3 position = {}) {
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<T>();
    }

    TempFolder folder_;
    std::filesystem::path previousRoot_;
    Engine engine;
};

/// The message of the ContentError fn throws, or "" when it throws none.
template <class Fn>
std::string ContentErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace mm::test
