// Input chains: list cursor, change marking and its propagation, refresh.

#include "paintcore/memory/image/il_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A link that counts its derivations and lets tests widen its settable bits.
class CountingLink : public ilLink {
public:
    // Counts the call, then hands over to the base class so that the link still behaves like a
    // plain one. LinkRefresh compares the count before and after a refresh.
    void resetAttributes() override
    {
        ++resets;
        ilLink::resetAttributes();
    }
    void allow(uint32_t bits) { settableMask |= bits; }
    // Forgets pending changes without refreshing (a refresh would also
    // refresh the inputs).
    void forgetPending() { pendingChanges = 0; }
    int resets = 0;
};

}  // namespace

TEST(LinkList, IndexedAccessWalksFromTheNearestEnd)
{
    ilLinkList list;
    std::vector<ilLinkNode> nodes(10);
    for (int i = 0; i < 10; ++i) {
        nodes[i].key = i;
        list.append(&nodes[i]);
    }
    for (int i : {4, 5, 8, 1, 9, 0, 7, 3})
        EXPECT_EQ(list.at(i)->key, i);
    ilLinkNode extra;
    extra.key = 100;
    // Insertion at 2 pushes the old entry with key 2 to index 3. The lookups on both sides of it
    // would show a cursor left stale by the loop above.
    list.insertAt(2, &extra);
    EXPECT_EQ(list.at(2)->key, 100);
    EXPECT_EQ(list.at(3)->key, 2);
    list.remove(&extra);
    EXPECT_EQ(list.count(), 10);
    EXPECT_EQ(list.at(2)->key, 2);
}

TEST(LinkMarking, QuietChangeIsRecordedAndPassedOn)
{
    CountingLink input, output;
    output.setInput(&input, 0);
    // Both links start with changes pending, so they are refreshed first. Otherwise the bit
    // expected on the output could be left over from setInput.
    input.refresh();
    output.refresh();
    ASSERT_EQ(output.getPendingChanges(), 0u);

    // The quiet flag stores bit 1 in the input's full change record but not in its pending set,
    // while the output does get it as pending.
    EXPECT_EQ(input.markDirty(0x40000000u), 0);
    EXPECT_EQ(input.getAllChanges() & 1u, 1u);
    EXPECT_EQ(input.getPendingChanges(), 0u);
    EXPECT_EQ(output.getPendingChanges(), 1u);
}

TEST(LinkMarking, SecondMarkBeforeRefreshIsNotPassedOnAgain)
{
    CountingLink input, output;
    input.allow(4);
    output.setInput(&input, 0);
    input.refresh();
    output.refresh();
    // Bit 4 on the input reaches the output as bit 1: the output learns that an input changed, not
    // which attribute did.
    input.markDirty(4);
    EXPECT_EQ(output.getPendingChanges(), 1u);
    output.forgetPending();
    input.markDirty(4);  // the change was already passed on
    EXPECT_EQ(output.getPendingChanges(), 0u);
    input.refresh();
    input.markDirty(4);  // after the refresh it is passed on again
    EXPECT_EQ(output.getPendingChanges(), 1u);
}

TEST(LinkMarking, DoNotPassOnAndNotSettable)
{
    CountingLink input, output;
    input.allow(4);
    output.setInput(&input, 0);
    input.refresh();
    output.refresh();
    // Flag 0x20000000 is combined with the settable bit 4. The bit is recorded on the input and
    // the output stays without pending changes.
    EXPECT_EQ(input.markDirty(0x20000000u | 4), 0);
    EXPECT_EQ(input.getAllChanges() & 4u, 4u);
    EXPECT_EQ(output.getPendingChanges(), 0u);
    // Bit 8 was never passed to allow(), so the mark is refused with code 29 and leaves no trace
    // in the record.
    EXPECT_EQ(input.markDirty(8), 29);
    EXPECT_EQ(input.getAllChanges() & 8u, 0u);
}

TEST(LinkRefresh, RunsOnlyWithPendingChangesAndComputesDepth)
{
    CountingLink a, b, c;
    b.setInput(&a, 0);
    c.setInput(&b, 3);
    // Depth counts the links below: a is 0, b is 1 and c is 2.
    EXPECT_EQ(c.getDepth(), 2);
    const int resets = c.resets;
    EXPECT_EQ(c.refresh(), 0);
    EXPECT_EQ(c.resets, resets);
    // The smallest key in use is 3 because c has its single input there. A link without inputs
    // answers -1.
    EXPECT_EQ(c.getMinInputKey(), 3);
    EXPECT_EQ(a.getMinInputKey(), -1);
}

TEST(LinkInputs, RemovingAndDestroyingKeepBothSidesConsistent)
{
    CountingLink input;
    {
        CountingLink output;
        output.setInput(&input, 1);
        EXPECT_EQ(input.getOutputCount(), 1);
        // Nothing is connected under key 7, so the call returns 25 and the input under key 1
        // stays.
        EXPECT_EQ(output.removeInput(7), 25);
        EXPECT_EQ(output.getInput(1), &input);
    }
    EXPECT_EQ(input.getOutputCount(), 0);

    auto* doomed = new CountingLink;
    CountingLink user;
    user.setInput(doomed, 0);
    // Clears what setInput left pending, so that the 1 checked at the end can only come from the
    // deletion.
    user.refresh();
    delete doomed;
    EXPECT_EQ(user.getInput(0), nullptr);
    EXPECT_EQ(user.getPendingChanges(), 1u);
}

TEST(LinkInputs, InactiveInputIsBypassed)
{
    CountingLink source, middle, user;
    middle.setInput(&source, 0);
    user.setInput(&middle, 0);
    middle.setActive(false);
    EXPECT_EQ(user.resolveInput(0), &source);
    middle.setActive(true);
    EXPECT_EQ(user.resolveInput(0), &middle);
}

TEST(LinkClasses, ClassIdentifiers)
{
    CountingLink link;
    EXPECT_STREQ(link.getClassIdAt(0), "ilLink");
    EXPECT_EQ(link.getClassIdAt(1), nullptr);
    // CountingLink adds no class information of its own, so it reports the identifiers of ilLink,
    // whose list ends after one entry.
    EXPECT_EQ(link.isDerivedFrom(&ilLink::classInfo), 1);
    EXPECT_STREQ(link.getClassName(), "Link");
}

namespace {

std::string gTraceEvents;
void recordTrace(ilLink*, char event, int) { gTraceEvents += event; }

}  // namespace

TEST(LinkTrace, HookSeesFirstRefreshChangesAndDestruction)
{
    gTraceEvents.clear();
    ilLink::setTraceHook(recordTrace);
    ilLink::setTraceFlags(3, false);
    {
        CountingLink link;
        link.allow(4);
        link.refresh();  // first refresh: 'i'
        link.markDirty(4);
        link.refresh();               // later refresh: 'a'
        link.markDirty(0x40000000u);  // quiet change with nothing pending: 'a'
    }                                 // destruction: 'd'
    // Hook and flags are static and outlive this test, so both are reset before another test
    // creates links.
    ilLink::setTraceFlags(0, true);
    ilLink::setTraceHook(nullptr);
    EXPECT_EQ(gTraceEvents, "iaad");
}
