// A fault on a worker thread of the running program on a private Xvfb: the
// program tells the user, saves the open picture beside itself under a new
// name, leaves the picture itself as it was, and ends with the fault.
#include "app/program/sketch_window.h"
#include "app/program/tests/handed_picture_x11.h"
#include "foundation/files/tests/file_test_support.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace x11_session;

namespace {

class ProgramCrashRescueX11 : public HandedPictureX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        HandedPictureX11::prepare(env);
        m_original = program_process::contents(m_picture);
    }
    std::vector<std::string> arguments(const PrivateEnvironment& env) const override
    {
        return {"/NOCHECK", relativeName(env.root() + "/handed.png")};
    }
    // The program's first thread after the main one: the watcher of
    // termination requests, made first thing in main. ThreadSanitizer
    // starts a thread of its own just before the program's first, and
    // holds an asynchronous signal sent to that thread for good, so under
    // it the watcher is the second.
    pid_t firstWorkerThread() const
    {
        std::vector<pid_t> workers;
        if (DIR* tasks = ::opendir(("/proc/" + std::to_string(m_child.pid) + "/task").c_str())) {
            while (const dirent* entry = ::readdir(tasks)) {
                const pid_t id = pid_t(std::atoi(entry->d_name));
                if (id > 0 && id != m_child.pid)
                    workers.push_back(id);
            }
            ::closedir(tasks);
        }
        std::sort(workers.begin(), workers.end());
#if defined(__SANITIZE_THREAD__)
        const std::size_t watcher = 1;
#else
        const std::size_t watcher = 0;
#endif
        return workers.size() > watcher ? workers[watcher] : 0;
    }

    // Faults a worker thread, answers the box that says the program must
    // close with OK, which saves, and checks the rescued copy.
    void faultAndExpectTheRescue()
    {
        const pid_t worker = firstWorkerThread();
        ASSERT_GT(worker, 0);
        ASSERT_EQ(::syscall(SYS_tgkill, m_child.pid, worker, SIGSEGV), 0);
        ASSERT_TRUE(eventually([&] { return saveQuestion() != 0; })) << output();
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return ended(); })) << output();
        EXPECT_EQ(m_status, 128) << "the process ends with the fault";

        const std::string rescued = m_env.root() + "/handed (recovered).png";
        EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "print(*im.size, im.convert('RGB').getpixel((5, 5)))\" '" +
                                    rescued + "'"),
                  "64 48 (200, 30, 30)\n");
        EXPECT_EQ(program_process::contents(m_picture), m_original) << "the picture itself is not written over";
    }

    std::string m_original;
};

TEST_F(ProgramCrashRescueX11, AWorkerThreadsFaultSavesThePictureUnderANewName)
{
    ASSERT_TRUE(eventually([&] { return showsThePicture(); })) << output();
    faultAndExpectTheRescue();
}

TEST_F(ProgramCrashRescueX11, AFaultWhileADialogRunsItsOwnLoopIsRescuedAllTheSame)
{
    ASSERT_TRUE(eventually([&] { return showsThePicture(); })) << output();
    ASSERT_EQ(xdotool({"key", "alt+i"}), 0);
    ASSERT_EQ(xdotool({"key", "s"}), 0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Canvas Size", false) != 0; })) << output();
    faultAndExpectTheRescue();
}

}  // namespace
