// A game prepared against the stand-ins as a scripted run prepares it, on an empty scene of its
// own, and ended whole after each case: the fixture of the tests that put screens on stage.
#pragma once

#include "tools/scriptrun/Session.h"

#include "engine/core/VeDirector.h"
#include "engine/layers/VeScene.h"
#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptrun {

class StagedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string res = standin::StandinTables::defaultResDir();
        std::string error;
        ASSERT_TRUE(session.startStandins(res, error)) << error;
        SessionOptions options;
        options.resDir = res;
        options.outDir = out.path();
        ASSERT_TRUE(session.prepareGame(options, error)) << error;
        prepared = true;
        scene = ve::VeScene::create();
        ve::VeDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override
    {
        if (prepared) {
            session.endGame();
            session.forgetGame();
        }
    }

    ve::test::TempDir out;
    ve::VeScene* scene = nullptr;
    Session session;
    bool prepared = false;
};

} // namespace scriptrun
