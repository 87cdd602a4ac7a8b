#pragma once
// The staged installation folder as the program starts on it: a copy of its rules database (so
// no test changes what ships) and the document sets of its source sets.
#include <QString>
#include <gtest/gtest.h>
#include <memory>

class TestWorld;

class StagedWorld
{
public:
    StagedWorld();
    ~StagedWorld();
    static QString Stage() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

    // Connects to a copy of the staged rules database and scans the documents, messages
    // answered with their default button; false when the staged database is missing or does
    // not connect.
    bool Start();
    void Stop();
    bool IsReady() const { return mReady; }

private:
    std::unique_ptr<TestWorld> mWorld;
    bool mReady = false;
};

// A suite on the staged world, started once for the suite.
class StagedWorldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(sWorld.IsReady()) << "no staged rules database"; }

    static inline StagedWorld sWorld;
};
