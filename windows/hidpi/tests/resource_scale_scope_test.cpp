/*
 * Checks that a scope puts the earlier scale mode back after a plain block, nesting, a change
 * inside and an exception. The resource manager is shared by the whole process, so the tests after
 * the first set their own starting mode.
 */
#include "windows/hidpi/resource_scale_scope.h"

#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int currentMode() { return kyResourceManager::instance()->scaleMode(); }

TEST(ResourceScaleScope, MakesTheManagerWhenNothingHasYet)
{
    // Holds only while no earlier code in the process has made the manager.
    ASSERT_EQ(kyResourceManager::instance(), nullptr);
    {
        ZnResourceScaleScope scope(1);
        ASSERT_NE(kyResourceManager::instance(), nullptr);
        EXPECT_EQ(currentMode(), 1);
    }
    EXPECT_EQ(currentMode(), 0);
}

TEST(ResourceScaleScope, NestedScopesRestoreInTurn)
{
    // 7 differs from both scopes' modes, so only a true restore passes.
    kyResourceManager::createInstance()->setScaleMode(7);
    {
        ZnResourceScaleScope outer(0);
        EXPECT_EQ(currentMode(), 0);
        {
            ZnResourceScaleScope inner(1);
            EXPECT_EQ(currentMode(), 1);
        }
        EXPECT_EQ(currentMode(), 0);
    }
    EXPECT_EQ(currentMode(), 7);
}

TEST(ResourceScaleScope, SetInsideStillRestoresTheModeFromBefore)
{
    kyResourceManager::createInstance()->setScaleMode(1);
    {
        ZnResourceScaleScope scope(1);
        EXPECT_EQ(currentMode(), 1);
        scope.set(0);
        EXPECT_EQ(currentMode(), 0);
    }
    EXPECT_EQ(currentMode(), 1);
}

TEST(ResourceScaleScope, AnExceptionInsideRestores)
{
    kyResourceManager::createInstance()->setScaleMode(0);
    try {
        ZnResourceScaleScope scope(1);
        // Unwinding destroys the scope before the handler is entered.
        throw std::runtime_error("picture failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(currentMode(), 0);
}

}  // namespace
