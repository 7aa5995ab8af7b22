// The hand-over of a crash rescue from a faulting thread to the main thread
// (the pipe, the watcher's quit, the bounded wait), and the new
// name the rescued document is saved under.
#include "app/program/crash_rescue.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

using namespace w32;

namespace {

TEST(CrashRescue, AnotherThreadsRequestIsAnsweredByTheMainLoop)
{
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    startCrashRescue();
    EXPECT_FALSE(requestCrashRescue(0)) << "the main thread's own fault gets no rescue";

    std::future<bool> faulting = std::async(std::launch::async, [] { return requestCrashRescue(); });
    // The request arrives as a quit, so a loop of one window's messages (a
    // dialog's, a menu's) ends and leaves it to the main loop.
    WNDCLASSEXW plain{};
    plain.cbSize = sizeof plain;
    plain.lpfnWndProc = &DefWindowProcW;
    plain.lpszClassName = u"RescueTestWindow";
    RegisterClassExW(&plain);
    const HWND window =
        CreateWindowExW(0, u"RescueTestWindow", nullptr, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    while (GetMessageW(&message, window, 0, 0) > 0)
        DispatchMessageW(&message);
    DestroyWindow(window);
    EXPECT_TRUE(takeCrashRescueRequest());
    crashRescueDone();
    EXPECT_TRUE(faulting.get());

    // Unanswered, the wait ends and the process may go.
    EXPECT_FALSE(std::async(std::launch::async, [] { return requestCrashRescue(0); }).get());
}

TEST(CrashRescue, TheRescuedDocumentGetsAFreeNameBesideItself)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp ? tmp : "/tmp");
    struct Case {
        std::string document, rescued;
    };
    for (const Case& c : {Case{"/pictures/cat.png", "/pictures/cat (recovered).png"},
                          Case{"/pictures.d/cat", "/pictures.d/cat (recovered)"},
                          Case{"/pictures/.hidden", "/pictures/.hidden (recovered)"}})
        EXPECT_EQ(std::string(recoveredPath(kyString::IString(c.document.c_str())).asUTF8()), c.rescued);
    std::ofstream(folder + "/taken (recovered).tif") << "x";
    EXPECT_EQ(std::string(recoveredPath(kyString::IString((folder + "/taken.tif").c_str())).asUTF8()),
              folder + "/taken (recovered 2).tif");
}

}  // namespace
