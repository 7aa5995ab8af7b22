// Entities, messages and their chains, and the debug dump.

#include "ui/entity.h"
#include "ui/dump_context.h"
#include "ui/errors.h"
#include "ui_test.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kyUI;
using kyUITest::UiTest;

namespace {

// Receives messages and keeps their codes and senders.
class Listener : public Entity {
public:
    void onMessage(const Message& message)
    {
        codes.push_back(message.code());
        senders.push_back(message.sender());
    }
    std::vector<int> codes;
    std::vector<Entity*> senders;
};

// Counts a signal's calls and can run something while being called.
struct Probe {
    void onEntity(Entity*) { ++calls; }
    int calls = 0;
};

class EntityTest : public UiTest {};

TEST_F(EntityTest, LastReleaseDestroysOnceAndBalancesTheCounter)
{
    const int before = Entity::liveEntityCount();
    auto* entity = new Entity;
    EXPECT_EQ(entity->referenceCount(), 0);
    EXPECT_EQ(Entity::liveEntityCount(), before + 1);
    Probe probe;
    entity->destroyedSignal.connect(kyRTB::bind(&probe, &Probe::onEntity));
    entity->retain();
    entity->release();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(Entity::liveEntityCount(), before);
}

TEST_F(EntityTest, CodeNames)
{
    EXPECT_STREQ(Message::codeName(3), "Label");
    EXPECT_STREQ(Message::codeName(0), "Forward");
    EXPECT_STREQ(Message::codeName(10), "Binding");
    for (int code : {8, 11, -1})
        EXPECT_THROW(Message::codeName(code), ImplError) << code;
}

TEST_F(EntityTest, ChainsRefuseNullSendersAndCycles)
{
    ky::RefPtr<Entity> a(new Entity), b(new Entity);
    EXPECT_THROW(Message(nullptr, 1), NullError);
    Message first(a.get(), Value);
    Message fromB(b.get(), &first, Forward);  // B forwarding A's message is fine
    EXPECT_THROW(Message(a.get(), &fromB, Forward), CycleError);
    EXPECT_EQ(&fromB.firstOfChain(), &first);
    EXPECT_TRUE(first.startsChain());
    EXPECT_TRUE(Message::chainContains(&fromB, a.get()));
    EXPECT_FALSE(Message::chainContains(&first, b.get()));
    EXPECT_FALSE(Message::chainContains(nullptr, a.get()));
}

TEST_F(EntityTest, ForwardersPassOnAndRefuseCycles)
{
    ky::RefPtr<Entity> a(new Entity), b(new Entity);
    ky::RefPtr<Listener> listener(new Listener);
    b->connectForwarding(a.get());
    Entity::connectMessages(b.get(), listener.get(), &Listener::onMessage);
    a->forward(nullptr, Label);
    ASSERT_EQ(listener->codes, std::vector<int>({Forward}));
    EXPECT_EQ(listener->senders[0], b.get());

    // A passing on B's forward of A's own message would close a cycle.
    Message own(a.get(), Label);
    Message passedOn(b.get(), &own, Forward);
    EXPECT_THROW(a->forward(&passedOn, Forward), CycleError);
    EXPECT_EQ(listener->codes.size(), 1u);
}

TEST_F(EntityTest, DestroyedReceiverIsDisconnected)
{
    ky::RefPtr<Entity> source(new Entity);
    ky::RefPtr<Listener> listener(new Listener);
    Entity::connectMessages(source.get(), listener.get(), &Listener::onMessage);
    EXPECT_EQ(source->messageSignal.count(), 1);
    listener.reset();
    EXPECT_EQ(source->messageSignal.count(), 0);
    source->forward(nullptr, Value);  // reaches nobody, touches nothing freed
}

// A receiver that drops the last reference to itself or to the sender while
// it is being called.
class SelfDropper : public Entity {
public:
    void onMessage(const Message&)
    {
        ++calls;
        victim.reset();
    }
    int calls = 0;
    ky::RefPtr<Entity> victim;
};

TEST_F(EntityTest, EmitSurvivesReceiverOrSenderDyingInside)
{
    {
        ky::RefPtr<Entity> source(new Entity);
        auto* receiver = new SelfDropper;
        receiver->victim = receiver;
        auto* other = new SelfDropper;
        ky::RefPtr<Entity> otherHeld(other);
        Entity::connectMessages(source.get(), receiver, &SelfDropper::onMessage);
        Entity::connectMessages(source.get(), other, &SelfDropper::onMessage);
        source->forward(nullptr, Value);
        EXPECT_EQ(other->calls, 1);
        EXPECT_EQ(source->messageSignal.count(), 1);
    }
    {
        auto* source = new Entity;
        ky::RefPtr<SelfDropper> receiver(new SelfDropper);
        receiver->victim = source;
        Entity::connectMessages(source, receiver.get(), &SelfDropper::onMessage);
        source->forward(nullptr, Value);
        EXPECT_EQ(receiver->calls, 1);
    }
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(EntityTest, DumpLinesCarryNumbersIndentAndBackReference)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/entity_dump2.txt";
    ky::RefPtr<Entity> entity(new Entity);
    {
        DumpContext context;
        ASSERT_TRUE(context.open(path.c_str()));
        EXPECT_TRUE(entity->dump(context, 0, nullptr));
        EXPECT_FALSE(entity->dump(context, 2, "label"));
    }
    const std::string text = readAll(path);
    std::remove(path.c_str());
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first.rfind("00001: entity kyUI::Entity (refs = 1, ptr = 0x", 0), 0u) << first;
    EXPECT_EQ(second.rfind("00002: |   entity kyUI::Entity \"label\" (refs = 1", 0), 0u) << second;
    EXPECT_NE(second.find(") written on line 1"), std::string::npos) << second;
}

TEST_F(EntityTest, IndentStrings)
{
    EXPECT_EQ(DumpContext::indentString(3), "|   | ");
    EXPECT_EQ(DumpContext::indentString(0), "");
    EXPECT_EQ(DumpContext::indentString(1), "| ");
}

}  // namespace

#include "ui/cursor.h"
#include "ui/window.h"

namespace {

TEST_F(EntityTest, WindowsAndCursorsAddTheirDetailsOnTheFirstWriting)
{
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/window_dump.txt";
    ky::RefPtr<PanelWindow> window(new PanelWindow);
    window->createImpl();
    window->setFrame(Rectangle(1, 2, 3, 4));
    ky::RefPtr<Cursor> cursor(new Cursor(u"pen", u"/none/pen.png", Point(2, 3)));
    {
        DumpContext context;
        ASSERT_TRUE(context.open(path.c_str()));
        context.writeHeader();
        EXPECT_TRUE(window->dump(context, 0, nullptr));
        EXPECT_FALSE(window->dump(context, 0, nullptr));
        EXPECT_TRUE(cursor->dump(context, 1, nullptr));
    }
    const std::string text = readAll(path);
    std::remove(path.c_str());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(7));  // after "NNNNN: "
    ASSERT_EQ(lines.size(), 15u) << text;
    EXPECT_EQ(lines[0], "------------------------------------------------");
    EXPECT_EQ(lines[1].rfind("kyUI dump file at: ", 0), 0u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("entity kyUI::PanelWindow (refs = 1", 0), 0u);
    EXPECT_EQ(lines[4].rfind("| Rectangle 0x", 0), 0u);
    EXPECT_NE(lines[4].find(" frame:"), std::string::npos);
    EXPECT_EQ(lines[5], "|   Origin = (1.000000, 2.000000)");
    EXPECT_EQ(lines[6], "|   Size = (3.000000, 4.000000)");
    EXPECT_EQ(lines[7].rfind("| ToolkitImpl kyUITest::RecordingWindowImpl (ptr = 0x", 0), 0u);
    EXPECT_NE(lines[8].find("written on line 4"), std::string::npos);
    EXPECT_EQ(lines[10], "|   name: pen");
    EXPECT_EQ(lines[11], "|   resource name: /none/pen.png");
    EXPECT_EQ(lines[12], "|   hotspot: (2.000000, 3.000000)");
    EXPECT_EQ(lines[13], "|   size: (0.000000, 0.000000)");
    EXPECT_EQ(lines[14], "|   valid: true");
}

}  // namespace
