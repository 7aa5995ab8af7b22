#include "foundation/core/initializer.h"

#include <gtest/gtest.h>

#include <string>

using kyUtil::Error;
using kyUtil::Initializer;

namespace {

std::string events;

class Recorder : public Initializer {
public:
    explicit Recorder(char name, int failCode = 0) : m_name(name), m_failCode(failCode) {}
    Error initialize() override
    {
        events += m_name;
        return Error(m_failCode);
    }
    void finalize() override
    {
        events += '~';
        events += m_name;
    }

private:
    char m_name;
    int m_failCode;
};

}  // namespace

TEST(Initializer, RunsInDependencyOrderAndFinalizesInReverse)
{
    events.clear();
    Recorder a('A');
    Recorder b('B');
    Recorder c('C');
    a.dependsOn(&c);
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    EXPECT_EQ(c.visitCount, 2);
    EXPECT_EQ(a.visitCount, 1);
    EXPECT_EQ(b.visitCount, 1);
    Initializer::finalizeAll();
    EXPECT_EQ(events, "CAB~B~A~C");

    // The registrations were used up; the initialized list is gone.
    events.clear();
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    Initializer::finalizeAll();
    EXPECT_EQ(events, "");
}

TEST(Initializer, ChainsAndPathsRaiseTheCount)
{
    events.clear();
    Recorder d('D');
    Recorder c('C');
    Recorder b('B');
    Recorder a('A');
    // D needs C and B, both need A: A is reached by two paths.
    d.dependsOn(&c);
    d.dependsOn(&b);
    c.dependsOn(&a);
    b.dependsOn(&a);
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    EXPECT_EQ(events, "ACBD");
    EXPECT_EQ(a.visitCount, 5);
    EXPECT_EQ(d.visitCount, 1);
    Initializer::finalizeAll();
}

TEST(Initializer, WithoutDependenciesRegistrationOrderHolds)
{
    events.clear();
    Recorder x('X');
    Recorder y('Y');
    Recorder z('Z');
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    EXPECT_EQ(events, "XYZ");
    EXPECT_EQ(x.visitCount + y.visitCount + z.visitCount, 0);
    Initializer::finalizeAll();
}

TEST(Initializer, LastFailureIsReturnedAndAllRun)
{
    events.clear();
    Recorder a('A');
    Recorder b('B', 5);
    Recorder c('C', 7);
    EXPECT_EQ(Initializer::initializeAll().code(), 7);
    Initializer::finalizeAll();
    EXPECT_EQ(events, "ABC~C~B~A");
}

TEST(Initializer, NothingRegisteredIsSuccess)
{
    events.clear();
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    Initializer::finalizeAll();
    EXPECT_EQ(events, "");
}

TEST(Initializer, ACycleIsAnErrorNotAHang)
{
    events.clear();
    {
        Recorder a('A');
        Recorder b('B');
        Recorder c('C');
        a.dependsOn(&b);
        b.dependsOn(&c);
        c.dependsOn(&a);
        const Error error = Initializer::initializeAll();
        EXPECT_EQ(error.code(), kyUtil::initializerCycleError);
        EXPECT_NE(error.message(), nullptr);
        Initializer::finalizeAll();
        EXPECT_EQ(events, "");
    }
    {
        Recorder self('S');
        self.dependsOn(&self);
        EXPECT_EQ(Initializer::initializeAll().code(), kyUtil::initializerCycleError);
    }
    // The failed run used the registrations up: a new one starts afresh.
    Recorder fresh('F');
    EXPECT_EQ(Initializer::initializeAll().code(), 0);
    Initializer::finalizeAll();
    EXPECT_EQ(events, "F~F");
}
