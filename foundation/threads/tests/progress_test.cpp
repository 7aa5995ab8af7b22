// Nested progress ranges, their notifications and cancellation.
#include "foundation/threads/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<kyUtil::Progress*> changed, finished, messages, queries;
    bool cancelOnQuery = false;

    void onChanged(kyUtil::Progress* p) { changed.push_back(p); }
    void onFinished(kyUtil::Progress* p) { finished.push_back(p); }
    void onMessage(kyUtil::Progress* p) { messages.push_back(p); }
    void onQuery(kyUtil::Progress* p)
    {
        queries.push_back(p);
        if (cancelOnQuery)
            p->cancel();
    }

    void listenTo(kyUtil::Progress& progress)
    {
        progress.progressSignal().connect(kyRTB::bind(this, &Listener::onChanged));
        progress.finishedSignal().connect(kyRTB::bind(this, &Listener::onFinished));
        progress.messageSignal().connect(kyRTB::bind(this, &Listener::onMessage));
        progress.cancelQuerySignal().connect(kyRTB::bind(this, &Listener::onQuery));
    }
};

TEST(Progress, RootStoresItsValueCappedAboveAndReportsTheCreatingHandle)
{
    Listener listener;  // outlives the root, whose end it hears
    kyUtil::Progress root;
    listener.listenTo(root);
    root.setValue(0.5);
    EXPECT_EQ(root.value(), 0.5);
    ASSERT_EQ(listener.changed.size(), 1u);
    EXPECT_EQ(listener.changed[0], &root);

    root.setValue(1.5);
    EXPECT_EQ(root.value(), 1.0);
    root.setValue(-0.25);
    EXPECT_EQ(root.value(), -0.25);
    root.setValue(NAN);
    EXPECT_TRUE(std::isnan(root.value()));
}

TEST(Progress, ChildrenMoveTheRootByTheirShare)
{
    kyUtil::Progress root;
    kyUtil::Progress child;
    root.subProgress(0.3, child);
    child.finish();
    EXPECT_DOUBLE_EQ(root.value(), 0.3);

    root.subProgress(0.7, child);
    child.setValue(0.5);
    EXPECT_DOUBLE_EQ(root.value(), 0.65);
    // A sub-node reports the overall value.
    EXPECT_DOUBLE_EQ(child.value(), 0.65);

    // A grandchild at half of a half share.
    kyUtil::Progress grandchild;
    child.subProgress(0.5, grandchild);
    grandchild.setValue(0.4);
    EXPECT_DOUBLE_EQ(root.value(), 0.65 + 0.4 * 0.5 * 0.7);

    // Past the end the root stops at 1.0.
    grandchild.setValue(5.0);
    EXPECT_EQ(root.value(), 1.0);
}

TEST(Progress, DestroyingAChildFinishesItUnlessItsChainIsDone)
{
    kyUtil::Progress root;
    {
        kyUtil::Progress child;
        root.subProgress(0.25, child);
    }
    EXPECT_DOUBLE_EQ(root.value(), 0.25);

    kyUtil::Progress parent;
    root.subProgress(0.5, parent);
    {
        kyUtil::Progress child;
        parent.subProgress(0.5, child);
        parent.finish();
        EXPECT_DOUBLE_EQ(root.value(), 0.75);
    }
    // The child's parent was done, so the child's end moved nothing.
    EXPECT_DOUBLE_EQ(root.value(), 0.75);
}

TEST(Progress, RootFinishEmitsEveryTime)
{
    Listener listener;
    {
        kyUtil::Progress root;
        listener.listenTo(root);
        root.finish();
        root.finish();
        EXPECT_EQ(listener.finished.size(), 2u);
        // The handle's destructor finishes once more; signals go with the root.
    }
    EXPECT_EQ(listener.finished.size(), 3u);
}

TEST(Progress, CancelQueryAsksListenersUntilCancelled)
{
    Listener listener;
    kyUtil::Progress root;
    kyUtil::Progress child;
    root.subProgress(1.0, child);
    listener.listenTo(root);

    EXPECT_FALSE(child.isCancelled());
    EXPECT_FALSE(root.isCancelled());
    EXPECT_EQ(listener.queries.size(), 2u);
    EXPECT_EQ(listener.queries[0], &root);

    listener.cancelOnQuery = true;
    EXPECT_TRUE(child.isCancelled());
    EXPECT_EQ(listener.queries.size(), 3u);
    EXPECT_TRUE(root.isCancelled());
    EXPECT_EQ(listener.queries.size(), 3u);
}

TEST(Progress, MessagesLiveOnTheRoot)
{
    Listener listener;
    kyUtil::Progress root;
    kyUtil::Progress child;
    root.subProgress(0.5, child);
    listener.listenTo(root);
    std::string text = "Saving";
    child.setMessage(text.c_str());
    text = "changed";
    EXPECT_STREQ(root.message(), "Saving");
    EXPECT_EQ(listener.messages.size(), 1u);
}

}  // namespace
