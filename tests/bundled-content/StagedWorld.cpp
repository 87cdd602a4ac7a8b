#include "tests/bundled-content/StagedWorld.h"

#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "System/FCString.h"

#include <QFile>

bool StagedWorld::Start()
{
    mDir = std::make_unique<QTemporaryDir>();
    const QString copy = mDir->filePath(QStringLiteral("rules.sqlite"));
    mReady = QFile::copy(Stage() + QStringLiteral("/Database/rules_v30e.sqlite"), copy) &&
             DDatabase::StartUp(FCString(copy), nullptr);
    if (mReady) {
        DOptions::SetAppPath(FCString(Stage()));
        DObjectManager::StartUp(nullptr);
    }
    return mReady;
}

void StagedWorld::Stop()
{
    if (mReady) {
        DObjectManager::ShutDown();
        DDatabase::ShutDown();
    }
    mReady = false;
    mDir.reset();
}

void StagedWorldTest::SetUpTestSuite()
{
    FCClassInfo::InitializeClasses();
    FCReport::SetHook([](const FCReport::Message& message) { return message.defaultButton; });
    sWorld.Start();
}

void StagedWorldTest::TearDownTestSuite()
{
    sWorld.Stop();
    FCReport::SetHook({});
}
