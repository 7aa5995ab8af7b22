#pragma once
// The fixture of the toolkit tests: a recording factory per test, and a
// check that every entity and native object made in the test is gone.

#include "recording_factory.h"
#include "ui/entity.h"
#include "ui/layout.h"
#include "ui/toolkit_impl.h"

#include <gtest/gtest.h>

namespace kyUITest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_entities = kyUI::Entity::liveEntityCount();
        m_impls = kyUI::ToolkitImpl::liveImplCount();
        factory = new RecordingFactory;
    }
    void TearDown() override
    {
        factory.reset();
        EXPECT_EQ(kyUI::Entity::liveEntityCount(), m_entities);
        EXPECT_EQ(kyUI::ToolkitImpl::liveImplCount(), m_impls);
    }

    ky::RefPtr<RecordingFactory> factory;

private:
    int m_entities = 0;
    int m_impls = 0;
};

// A leaf of the given size (unsized when width < 0).
inline ky::RefPtr<kyUI::WindowLayoutItem> leaf(const char* name, double width = -1, double height = -1)
{
    ky::RefPtr<kyUI::WindowLayoutItem> item(new kyUI::WindowLayoutItem(name));
    if (width >= 0)
        item->setSize(width, height);
    return item;
}

}  // namespace kyUITest
