#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/tests/setup_fixture.h"

#include <QDir>
#include <QSignalSpy>

namespace {

using HandlerTest = SetupTest;

TEST_F(HandlerTest, StyleAndVisibilityFromUi)
{
    struct Row {
        const char* component;
        int style;
        bool visible;
    };
    const Row rows[] = {
        {"<component/>", TStpHandler::StyleFull, true},
        {"<component><ui>quiet</ui></component>", TStpHandler::StyleQuiet, false},
        {"<component><ui>silent</ui></component>", TStpHandler::StyleSilent, false},
        {"<component><ui>none</ui></component>", TStpHandler::StyleNone, true},
        {"<component><ui>loud</ui></component>", TStpHandler::StyleFull, true},
        {"<component><ui style=\"quiet\"/></component>", TStpHandler::StyleQuiet, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        TStpHandler* handler = load(QLatin1String(row.component)).handlerAt(0);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->style(), row.style);
        EXPECT_EQ(handler->isVisible(), row.visible);
    }
}

TEST_F(HandlerTest, RoleDisabledAndShortFail)
{
    struct Row {
        const char* component;
        int role;
        bool disabled;
        bool shortFail;
    };
    const Row rows[] = {
        {"<component/>", TStpHandler::RoleProduct, false, false},
        {"<component><role>system</role></component>", TStpHandler::RoleSystem, false, false},
        {"<component><role>support</role></component>", TStpHandler::RoleSupport, false, false},
        {"<component><role>none</role></component>", TStpHandler::RoleNone, false, false},
        {"<component><role>prodcut</role></component>", TStpHandler::RoleProduct, false, false},
        {"<component disabled=\"True\"/>", TStpHandler::RoleProduct, true, false},
        {"<component disabled=\"true\"/>", TStpHandler::RoleProduct, false, false},
        {"<component><fail>short</fail></component>", TStpHandler::RoleProduct, false, true},
        {"<component><fail>Short</fail></component>", TStpHandler::RoleProduct, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        TStpHandler* handler = load(QLatin1String(row.component)).handlerAt(0);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->role(), row.role);
        EXPECT_EQ(handler->isDisabled(), row.disabled);
        EXPECT_EQ(handler->isShortFail(), row.shortFail);
    }
}

TEST_F(HandlerTest, DefaultHandlerDoesNotInstall)
{
    TStpHandler* handler = load(QStringLiteral("<component name=\"a\"><group>g</group></component>")).handlerAt(0);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->factoryName(), "default");
    EXPECT_EQ(handler->objectName(), "default");
    EXPECT_EQ(handler->name(), "a");
    EXPECT_EQ(handler->status(), STP::Unknown);
    EXPECT_FALSE(handler->setup());
    EXPECT_FALSE(handler->remove());
    EXPECT_EQ(handler->weight(), 0);
    EXPECT_TRUE(handler->hasGroup());
    EXPECT_EQ(manager().groupedCount(), 1);
}

TEST_F(HandlerTest, FatalExceptionAbortsWithoutStateChange)
{
    TStpHandler* handler = load(QStringLiteral("<component/>")).handlerAt(0);
    QSignalSpy states(handler, &TStpHandler::stateChange);
    QSignalSpy messages(handler, &TStpHandler::exceptionMessage);
    QSignalSpy aborting(handler, &TStpHandler::aborting);

    handler->setException(STP::Warning, QStringLiteral("careful"));
    EXPECT_EQ(handler->exceptionText(), "careful");
    EXPECT_EQ(handler->status(), STP::Unknown);
    EXPECT_EQ(aborting.count(), 0);

    handler->setException(STP::Fatal, QStringLiteral("stop"));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(aborting.count(), 1);
    EXPECT_TRUE(handler->isAborted());
    EXPECT_EQ(handler->status(), STP::Failed);
    EXPECT_EQ(states.count(), 0);
}

TEST_F(HandlerTest, DecideFollowsTheDescription)
{
    load(QStringLiteral("<component><a>install</a><b>hold</b><c>refuse</c><why>Too old</why></component>"));
    TStpHandler* handler = manager().handlerAt(0);
    QSignalSpy messages(handler, &TStpHandler::exceptionMessage);
    EXPECT_EQ(handler->decide("a", "hold", "r", "why", "@default"), STP::NotInstalled);
    EXPECT_EQ(handler->decide("b", "install", "r", "why", "@default"), STP::Installed);
    EXPECT_EQ(handler->decide("missing", "install", "r", "why", "@default"), STP::NotInstalled);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(handler->decide("c", "install", "r", "why", "@default"), STP::Failed);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(handler->exceptionText(), "Too old");
}

TEST_F(HandlerTest, ErrorTextsFromTablesThenSystem)
{
    TStpHandler* handler = load(QStringLiteral("<component/>")).handlerAt(0);
    static const SStpMessage extra[] = {{2, "shadowed"}, {77, "Seventy-seven"}, {0, nullptr}};
    handler->addMessageTable(extra);
    EXPECT_EQ(handler->errorText(2), "The specified installer could not be found.");
    EXPECT_EQ(handler->errorText(77), "Seventy-seven");
    EXPECT_EQ(handler->errorText(13), "Permission denied");
    EXPECT_EQ(handler->errorText(987654), "Unknown error code: (987654)");
}

TEST_F(HandlerTest, ResolvePathWithAndWithoutRoot)
{
    write("here.msi", "x");
    QDir(folder()).mkpath("media/disk1");
    write("media/disk1/deep.msi", "x");

    TStpHandler* handler = load(QStringLiteral("<component/>")).handlerAt(0);
    EXPECT_EQ(handler->resolvePath("here.msi"), QDir(folder()).filePath("here.msi"));
    // Without a root child the second candidate is answered even when missing.
    EXPECT_EQ(handler->resolvePath("gone.msi"), QDir(folder()).filePath("gone.msi"));

    handler = load(QStringLiteral("<root>media/disk1</root><component/>")).handlerAt(0);
    EXPECT_EQ(handler->resolvePath("deep.msi"), QDir(folder()).filePath("media/disk1/deep.msi"));
    EXPECT_EQ(handler->resolvePath("gone.msi"), QString());
    manager().setString("browsepath", QDir(folder()).filePath("media"));
    write("media/picked.msi", "x");
    EXPECT_EQ(handler->resolvePath("picked.msi"), QDir(folder()).filePath("media/picked.msi"));
}

TEST_F(HandlerTest, SecondRegistrationOfANameWins)
{
    TStpManager::registerHandlerFactory("twice", &TStpHandler::create);
    TStpManager::registerHandlerFactory("twice", &TScriptedHandler::create);
    EXPECT_EQ(TStpManager::handlerFactories().value("twice"), &TScriptedHandler::create);
    load(QStringLiteral("<component><handler>twice</handler></component>"));
    EXPECT_NE(scripted(0), nullptr);
}

}  // namespace
