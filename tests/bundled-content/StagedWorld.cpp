/*
 * Stages a test world on the installation folder, copying and opening its bundled database; the
 * fixture starts it once before the suite and stops it after.
 */
#include "tests/bundled-content/StagedWorld.h"

#include "tests/common/TestWorld.h"

bool StagedWorld::Start()
{
    mWorld = std::make_unique<TestWorld>();
    mWorld->SetAppPath(Stage());
    QString why;
    // Open runs only when the copy succeeded; the reason either step fails is dropped.
    mReady = mWorld->CopyBundledDatabase(&why) && mWorld->Open(&why);
    return mReady;
}

void StagedWorld::Stop()
{
    if (mWorld != nullptr)
        mWorld->Close();
    mReady = false;
    mWorld.reset();
}

StagedWorld::StagedWorld() = default;

StagedWorld::~StagedWorld() = default;

void StagedWorldTest::SetUpTestSuite() { sWorld.Start(); }

void StagedWorldTest::TearDownTestSuite() { sWorld.Stop(); }
