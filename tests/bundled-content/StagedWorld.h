#pragma once
// The staged installation folder as the program starts on it: a copy of its rules database (so
// no test changes what ships) and the document sets of its source sets.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class StagedWorld
{
public:
    static QString Stage() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

    // Connects to a copy of the staged rules database and scans the documents; false when the
    // staged database is missing or does not connect (nothing is then started).
    bool Start();
    void Stop();
    bool IsReady() const { return mReady; }

private:
    std::unique_ptr<QTemporaryDir> mDir;
    bool mReady = false;
};

// A suite on the staged world, started once for the suite; reports are answered with their
// default button.
class StagedWorldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(sWorld.IsReady()) << "no staged rules database"; }

    static inline StagedWorld sWorld;
};
