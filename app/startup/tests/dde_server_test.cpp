#include "app/startup/dde_server.h"

#include "app/startup/single_instance_names.h"
#include "app/testing/private_environment.h"
#include "platform/w32/core/process.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<w32::BYTE>;

class DDEServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.initialize());
        window = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    }
    void TearDown() override
    {
        for (const w32test::SpiedMessage& message : spy.log())
            if (message.message == ZnDDEServer::kOpenFileMessage)
                delete reinterpret_cast<ZnOpenFileRequest*>(message.lParam);
            else if (message.message == ZnDDEServer::kImageMessage)
                w32::GlobalFree(reinterpret_cast<w32::HGLOBAL>(message.lParam));
    }

    w32::DWORD execute(const std::u16string& command, const char16_t* topic = kSystemTopic)
    {
        const w32::HSZ topicHandle = server.createStringHandle(topic);
        const w32::HDDEDATA data =
            w32::DdeCreateDataHandle(server.instanceId(), reinterpret_cast<const w32::BYTE*>(command.c_str()),
                                     static_cast<w32::DWORD>(2 * command.size() + 2), 0, nullptr, 0, 0);
        const w32::DWORD answer = server.onExecute(nullptr, topicHandle, data);
        w32::DdeFreeDataHandle(data);
        server.freeStringHandle(topicHandle);
        return answer;
    }

    w32::DWORD poke(const Bytes& bytes, const char16_t* item = kImageItem, w32::UINT format = 8)
    {
        const w32::HSZ topicHandle = server.createStringHandle(kSnapshotTopic);
        const w32::HSZ itemHandle = server.createStringHandle(item);
        const w32::HDDEDATA data = w32::DdeCreateDataHandle(server.instanceId(), bytes.data(),
                                                            static_cast<w32::DWORD>(bytes.size()), 0, nullptr, 0, 0);
        const w32::DWORD answer = server.onPoke(format, nullptr, topicHandle, itemHandle, data);
        w32::DdeFreeDataHandle(data);
        server.freeStringHandle(itemHandle);
        server.freeStringHandle(topicHandle);
        return answer;
    }

    // The paths of the open requests the window received so far.
    std::vector<std::u16string> openedPaths()
    {
        w32test::runUntilIdle();
        std::vector<std::u16string> paths;
        for (const w32test::SpiedMessage& message : spy.log())
            if (message.message == ZnDDEServer::kOpenFileMessage)
                paths.emplace_back(reinterpret_cast<ZnOpenFileRequest*>(message.lParam)->path.c_str());
        return paths;
    }

    PrivateEnvironment home;
    w32test::Spy spy;
    ZnDDEServer server;
    w32::HWND window = nullptr;
};

// A bottom-up 32-bit bitmap with its header, pixels zero.
Bytes dib(int width, int height, int bits = 32, unsigned colours = 0, std::size_t extra = 0)
{
    w32::BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<w32::WORD>(bits);
    header.biClrUsed = colours;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t palette = (colours ? colours : (bits <= 8 ? 1u << bits : 0)) * 4;
    Bytes bytes(sizeof header + palette + stride * static_cast<std::size_t>(height < 0 ? -height : height) + extra);
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

TEST_F(DDEServer, OpenCommandPostsTheQuotedPathWhole)
{
    server.setWindow(window);
    EXPECT_EQ(execute(u"[OPEN(\"/home/u/a b.png\")] and more \"text\""), w32::DDE_FACK);
    EXPECT_EQ(execute(u"[open(\"/x.tif\")]"), w32::DDE_FACK);
    EXPECT_EQ(openedPaths(), (std::vector<std::u16string>{u"/home/u/a b.png", u"/x.tif"}));
}

TEST_F(DDEServer, LongPathIsSentWholeAndAnOverlongOneRefused)
{
    server.setWindow(window);
    const std::u16string longPath = u"/" + std::u16string(299, u'p');
    EXPECT_EQ(execute(u"[open(\"" + longPath + u"\")]"), w32::DDE_FACK);
    const std::u16string tooLong = u"/" + std::u16string(ZnDDEServer::kLongestPath, u'p');
    EXPECT_EQ(execute(u"[open(\"" + tooLong + u"\")]"), 0u);
    EXPECT_EQ(openedPaths(), std::vector<std::u16string>{longPath});
}

TEST_F(DDEServer, MalformedCommandsAndOtherTopicsAreNotProcessed)
{
    server.setWindow(window);
    for (const char16_t* command :
         {u"[open(/no/quotes)]", u"[open(\"/unterminated)]", u"[open(\"\")]", u"[print(\"/a\")]", u"[op", u""})
        EXPECT_EQ(execute(command), 0u) << std::string(command, command + std::char_traits<char16_t>::length(command));
    EXPECT_EQ(execute(u"[open(\"/a\")]", kSnapshotTopic), 0u);
    EXPECT_TRUE(openedPaths().empty());
}

TEST_F(DDEServer, RequestBeforeTheWindowWaitsAndASecondIsBusy)
{
    EXPECT_EQ(execute(u"[open(\"/first\")]"), w32::DDE_FACK);
    EXPECT_EQ(execute(u"[open(\"/second\")]"), w32::DDE_FBUSY);
    EXPECT_TRUE(openedPaths().empty());
    server.setWindow(window);
    EXPECT_EQ(openedPaths(), std::vector<std::u16string>{u"/first"});
    EXPECT_EQ(execute(u"[open(\"/third\")]"), w32::DDE_FACK);
    EXPECT_EQ(openedPaths().size(), 2u);
}

TEST_F(DDEServer, HoldKeepsOneRequestUntilTheLastRelease)
{
    server.setWindow(window);
    EXPECT_TRUE(server.hold(true));
    EXPECT_TRUE(server.hold(true));
    EXPECT_FALSE(server.post(w32::WM_USER, 0, 0));
    EXPECT_EQ(execute(u"[open(\"/held\")]"), w32::DDE_FACK);
    EXPECT_EQ(execute(u"[open(\"/busy\")]"), w32::DDE_FBUSY);
    EXPECT_TRUE(server.hold(false));
    EXPECT_TRUE(openedPaths().empty());
    EXPECT_FALSE(server.hold(false));
    EXPECT_FALSE(server.hold(false));
    EXPECT_EQ(openedPaths(), std::vector<std::u16string>{u"/held"});
}

TEST_F(DDEServer, DisabledWindowMakesTheServerBusy)
{
    server.setWindow(window);
    w32::EnableWindow(window, 0);
    EXPECT_EQ(execute(u"[open(\"/a\")]"), w32::DDE_FBUSY);
    EXPECT_EQ(poke(dib(2, 2)), w32::DDE_FBUSY);
    w32::EnableWindow(window, 1);
    EXPECT_EQ(execute(u"[open(\"/a\")]"), w32::DDE_FACK);
}

TEST_F(DDEServer, PokedBitmapArrivesAsACopyOfItsOwnBytes)
{
    server.setWindow(window);
    const Bytes image = dib(3, -2, 24, 0, 16);  // trailing bytes are not part of the bitmap
    EXPECT_EQ(poke(image), w32::DDE_FACK);
    w32test::runUntilIdle();
    ASSERT_EQ(spy.count(ZnDDEServer::kImageMessage, window), 1);
    for (const w32test::SpiedMessage& message : spy.log()) {
        if (message.message != ZnDDEServer::kImageMessage)
            continue;
        EXPECT_EQ(message.wParam, 8u);
        const auto block = reinterpret_cast<w32::HGLOBAL>(message.lParam);
        EXPECT_EQ(w32::GlobalSize(block), image.size() - 16);
        EXPECT_EQ(std::memcmp(w32::GlobalLock(block), image.data(), image.size() - 16), 0);
        w32::GlobalUnlock(block);
    }
}

TEST_F(DDEServer, BitmapsThatDoNotHoldTogetherAreRefused)
{
    server.setWindow(window);
    Bytes smallHeader = dib(2, 2);
    smallHeader[0] = 12;
    Bytes truncated = dib(4, 4);
    truncated.resize(truncated.size() - 1);
    Bytes compressed = dib(2, 2);
    compressed[16] = 1;  // run-length coded
    const Bytes cases[] = {
        Bytes{1, 2, 3, 4},  // a handle of another process, not a bitmap
        smallHeader,       truncated,        compressed,         dib(2, 2, 8, 257),
        dib(30001, 1, 1),  dib(1, 30001, 1), dib(8000, 6000, 1),  // 48,000,000 pixels
        dib(0, 2),         dib(2, 2, 7),
    };
    for (const Bytes& bytes : cases)
        EXPECT_EQ(poke(bytes), 0u) << bytes.size();
    EXPECT_EQ(poke(dib(2, 2), u"Picture"), 0u);
    EXPECT_EQ(poke(dib(2, 2), kImageItem, 2), 0u);
    EXPECT_EQ(poke(dib(30000, 1, 1)), w32::DDE_FACK);
    EXPECT_EQ(poke(dib(2, 2, 8, 256)), w32::DDE_FACK);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(ZnDDEServer::kImageMessage, window), 2);
}

TEST_F(DDEServer, AnotherStartRestoresTheWindowAndBringsItForward)
{
    server.setWindow(window);
    const w32::HWND other = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 10, 10, 50, 50);
    w32::ShowWindow(window, w32::SW_MINIMIZE);
    w32::SetForegroundWindow(other);
    w32test::runUntilIdle();
    ASSERT_TRUE(w32::IsIconic(window));

    const w32::HSZ snapshot = server.createStringHandle(kSnapshotTopic);
    EXPECT_TRUE(server.onConnect(snapshot, nullptr, nullptr, false));
    server.freeStringHandle(snapshot);
    EXPECT_TRUE(w32::IsIconic(window));  // an image poke leaves the user where they are

    const w32::HSZ system = server.createStringHandle(kSystemTopic);
    EXPECT_TRUE(server.onConnect(system, nullptr, nullptr, false));
    server.freeStringHandle(system);
    w32test::runUntilIdle();
    EXPECT_FALSE(w32::IsIconic(window));
    EXPECT_EQ(w32::GetForegroundWindow(), window);
}

TEST_F(DDEServer, AcceptsItsTwoTopicsOnly)
{
    auto accepts = [&](const char16_t* topic) {
        const w32::HSZ handle = server.createStringHandle(topic);
        const bool accepted = server.onConnect(handle, nullptr, nullptr, false);
        server.freeStringHandle(handle);
        return accepted;
    };
    EXPECT_TRUE(accepts(u"system"));
    EXPECT_TRUE(accepts(u"Snapshot"));
    EXPECT_FALSE(accepts(u"Print"));
    EXPECT_TRUE(server.initializeFlags() & w32::CBF_SKIP_DISCONNECTS);
}

}  // namespace
