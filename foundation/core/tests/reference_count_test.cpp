#include "foundation/core/reference_count.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records destructor runs, most derived first.
std::vector<std::string> destroyed;

class Shared : public ky::ReferenceCount {
public:
    explicit Shared(std::string name) : name_(std::move(name)) {}
    Shared(const Shared& other) = default;
    Shared& operator=(const Shared& other) = default;
    ~Shared() override { destroyed.push_back(name_ + ":Shared"); }

    std::string name_;
};

class Leaf : public Shared {
public:
    using Shared::Shared;
    ~Leaf() override { destroyed.push_back(name_ + ":Leaf"); }
};

class ReferenceCountTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
};

}  // namespace

TEST_F(ReferenceCountTest, LastReleaseDeletesTheMostDerivedObject)
{
    ky::ReferenceCount* object = new Leaf("a");
    object->retain();
    object->retain();
    object->release();
    EXPECT_TRUE(destroyed.empty());
    object->release();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a:Leaf", "a:Shared"}));
}

TEST_F(ReferenceCountTest, ACopyStartsUnshared)
{
    Shared* original = new Shared("original");
    original->retain();
    original->retain();

    Shared* copy = new Shared(*original);
    copy->name_ = "copy";
    copy->retain();
    copy->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"copy:Shared"});

    original->release();
    EXPECT_EQ(destroyed.size(), 1u);
    original->release();
    EXPECT_EQ(destroyed.back(), "original:Shared");
}

TEST_F(ReferenceCountTest, AssignmentKeepsBothCounts)
{
    Shared* twice = new Shared("twice");
    twice->retain();
    twice->retain();
    Shared* once = new Shared("once");
    once->retain();

    *once = *twice;  // the name is copied, the count is not
    once->name_ = "once";

    once->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"once:Shared"});
    twice->release();
    EXPECT_EQ(destroyed.size(), 1u);
    twice->release();
    EXPECT_EQ(destroyed.back(), "twice:Shared");
}

#ifndef NDEBUG
TEST(ReferenceCountDeathTest, ReleaseWithoutRetainIsCaught)
{
    Shared unretained("x");
    EXPECT_DEATH(unretained.release(), "release without a matching retain");
}
#endif
