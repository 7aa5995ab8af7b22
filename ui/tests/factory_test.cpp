// The installed factory and its cursor cache.

#include "ui/factory.h"
#include "ui/cursor.h"
#include "ui/errors.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::UiTest;

namespace {

class FactoryTest : public UiTest {};

TEST_F(FactoryTest, StandardCursorsAreCachedByName)
{
    Cursor* arrow = factory->standardCursor(0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(factory->standardCursor(0), arrow);
    EXPECT_EQ(factory->cachedCursor(u"com.vrnt.qmp.cursors.arrow"), arrow);
    EXPECT_EQ(arrow->kind(), 0);
    EXPECT_EQ(factory->standardCursor(5)->name(), kyString::IString(u"com.vrnt.qmp.cursors.upDownResize"));
}

TEST_F(FactoryTest, UnknownIdsGiveNullAndCacheNothing)
{
    EXPECT_EQ(factory->standardCursor(6), nullptr);
    EXPECT_EQ(factory->standardCursor(-1), nullptr);
    EXPECT_EQ(factory->cachedCursor(u""), nullptr);
}

TEST_F(FactoryTest, ReleasingTheCacheMakesNewCursors)
{
    ky::RefPtr<Cursor> kept(factory->standardCursor(1));
    factory->releaseCursors();
    EXPECT_EQ(factory->cachedCursor(u"com.vrnt.qmp.cursors.cross"), nullptr);
    EXPECT_NE(factory->standardCursor(1), kept.get());
}

TEST_F(FactoryTest, FileCursorsAreCachedUnderTheirName)
{
    Cursor* first = factory->fileCursor(u"brush", u"/nowhere/brush.png", Point(3, 4));
    EXPECT_TRUE(first->isFileCursor());
    EXPECT_EQ(factory->fileCursor(u"brush", u"/elsewhere/other.png", Point()), first);
}

TEST_F(FactoryTest, OneFactoryIsInstalledAtATime)
{
    EXPECT_EQ(Factory::instance(), factory.get());
    EXPECT_THROW(new Factory(true), ImplError);
    EXPECT_EQ(Factory::instance(), factory.get());
    {
        ky::RefPtr<Factory> extra(new Factory(false));
        EXPECT_EQ(Factory::instance(), factory.get());
    }
    factory.reset();
    EXPECT_EQ(Factory::instance(), nullptr);
}

TEST_F(FactoryTest, BaseFactoryMakesNoNativeObjects)
{
    factory.reset();
    ky::RefPtr<Factory> plain(new Factory(true));
    EXPECT_EQ(plain->mainWindow(), nullptr);
    EXPECT_EQ(plain->desktopWindow(), nullptr);
    EXPECT_EQ(plain->createTimerImpl(nullptr), nullptr);
    ky::RefPtr<Cursor> cursor(plain->standardCursor(2));
    EXPECT_FALSE(cursor->activate());
    EXPECT_FALSE(cursor->isValid());
}

}  // namespace
