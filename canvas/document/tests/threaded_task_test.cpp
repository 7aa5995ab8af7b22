// The runner of long jobs: when the progress window appears, what it is
// told, cancelling, and the open and save jobs' cancels against the real
// readers and writers (a cancelled save leaves the old file as it was).
#include "canvas/document/threaded_jobs.h"
#include "document_fixture.h"

#include "fileformats/manager/image_file_manager.h"

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

struct Sizes {
    int width, height, steps;
};

void report(kyUtil::TaskStatus& status, const Sizes& sizes)
{
    // The sizes are put together in a local status that no other thread sees and handed over in
    // one start call.
    kyUtil::TaskStatus local;
    local.setSize(sizes.width, sizes.height, sizes.steps);
    status.start(local);
}

TEST(ThreadedTasks, TheProgressWindowThresholds)
{
    std::string format;
    bool saveAs = false;
    // The four jobs are only questioned and never run, which is why null images and a file that
    // does not exist will do.
    ZnThreadedTaskOpenFile open(u"x.tif", 0, format, saveAs, nullptr);
    ZnThreadedTaskSaveFile save(nullptr, 0, nullptr, u"x.tif", "TIFF", 0);
    ZnThreadedTaskScaleCanvas scale(2.0f, 2.0f, 0);
    ZnThreadedTaskRotateCanvas rotate(true);
    struct Case {
        const ZnThreadedTaskWithProgress& job;
        Sizes sizes;
        bool shown;
    };
    // What counts is width x height x steps. Opening shows the window from 36,000,000 on (5999 x
    // 6000 is 35,994,000) and saving from 16,000,000. Scaling shows it at 2829 x 2829 x 2 =
    // 16,006,482 but not at 2828 x 2828 x 2 = 15,995,168. For rotating the product alone does not
    // decide: 64,000,000 in one step stays without the window, 48,000,000 in three steps shows it.
    const Case cases[] = {
        {open, {2000, 2000, 1}, false},  {open, {6000, 6000, 1}, true},    {open, {5999, 6000, 1}, false},
        {open, {3000, 6000, 2}, true},   {save, {4000, 4000, 1}, true},    {save, {3999, 4000, 1}, false},
        {save, {2000, 2000, 4}, true},   {scale, {4000, 4000, 1}, false},  {scale, {2829, 2829, 2}, true},
        {scale, {2828, 2828, 2}, false}, {rotate, {8000, 8000, 1}, false}, {rotate, {4000, 4000, 3}, true},
    };
    for (const Case& c : cases) {
        kyUtil::TaskStatus status;
        status.setSize(c.sizes.width, c.sizes.height, c.sizes.steps);
        EXPECT_EQ(c.job.needsProgressUI(status), c.shown)
            << c.sizes.width << " x " << c.sizes.height << " x " << c.sizes.steps;
    }
    EXPECT_TRUE(open.isCancellable());
    EXPECT_TRUE(save.isCancellable());
    EXPECT_FALSE(scale.isCancellable());
    EXPECT_FALSE(rotate.isCancellable());
    EXPECT_EQ(open.message().asUTF8(), std::string("Opening..."));
    EXPECT_EQ(save.message().asUTF8(), std::string("Saving..."));
    EXPECT_EQ(scale.message().asUTF8(), std::string("Scaling..."));
    EXPECT_EQ(rotate.message().asUTF8(), std::string("Rotating..."));
}

// Reports its sizes, then works until cancelled or released.
class ScriptedJob : public ZnThreadedTaskWithProgress {
public:
    // The sizes are only reported; whether the window is wanted and whether a cancel is allowed
    // are answered by the two flags, independently of them.
    ScriptedJob(Sizes sizes, bool large, bool cancellable) : m_sizes(sizes), m_large(large), m_cancellable(cancellable)
    {}
    void run(kyUtil::TaskStatus& status) override
    {
        // The report comes before the wait, so that the runner learns the sizes while the job is
        // still working.
        report(status, m_sizes);
        while (!status.isCancelled() && !released.load())
            std::this_thread::yield();
        status.setFractionDone(1.0f);
        // After a cancel the state is left alone, so the runner returns cancelRequested and not
        // finishedNormally.
        if (!status.isCancelled() && setsState)
            status.setState(kyUtil::TaskStatus::finishedNormally);
    }
    kyString::IString message() const override { return u"Working..."; }
    bool needsProgressUI(const kyUtil::TaskStatus&) const override { return m_large; }
    bool isCancellable() const override { return m_cancellable; }

    // Atomic because a test may set it from another thread while the worker polls it. setsState is
    // a plain bool and has to be set before the job starts.
    std::atomic<bool> released{false};
    bool setsState = true;

private:
    Sizes m_sizes;
    bool m_large, m_cancellable;
};

TEST(ThreadedTasks, ALargeJobShowsTheWindowWhichCancelsIt)
{
    TestViewController view;
    ProgressWindowDouble window;
    window.cancelAtOnce = true;
    ScriptedJob job({100, 100, 1}, true, true);
    bool shown = false;
    // Nothing ever releases this job, so it can end only through the window's cancel; were that
    // lost, the call would not return.
    EXPECT_EQ(runThreadedTask(job, &shown), kyUtil::TaskStatus::cancelRequested);
    EXPECT_TRUE(shown);
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.message, "Working...");
    EXPECT_TRUE(window.cancellable);
    EXPECT_TRUE(window.viewFrozen) << "the canvas shows a still picture while the worker runs";
    EXPECT_FALSE(view.isDisabled()) << "and comes back afterwards";
}

TEST(ThreadedTasks, ASmallJobEndsWithoutTheWindow)
{
    ProgressWindowDouble window;
    ScriptedJob job({10, 10, 1}, false, true);
    job.released = true;
    // Starts as true, so the false expected below must have been written by the runner.
    bool shown = true;
    EXPECT_EQ(runThreadedTask(job, &shown), kyUtil::TaskStatus::finishedNormally);
    EXPECT_FALSE(shown);
    EXPECT_EQ(window.shown, 0);
}

TEST(ThreadedTasks, JobsThatCannotBeCancelledIgnoreCancel)
{
    ProgressWindowDouble window;
    window.cancelAtOnce = true;
    ScriptedJob job({100, 100, 1}, true, false);
    // The window's cancel is refused; the job ends by itself.
    std::thread release([&job] {
        // The delay leaves the window time to appear and try its cancel while the job is still
        // busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        job.released = true;
    });
    EXPECT_EQ(runThreadedTask(job), kyUtil::TaskStatus::finishedNormally);
    // The thread refers to the local job and must be joined before either goes out of scope;
    // destroying a joinable std::thread ends the program.
    release.join();
    EXPECT_EQ(window.shown, 1);
    EXPECT_FALSE(window.cancellable);
}

TEST(ThreadedTasks, ACancelAfterTheJobEndedChangesNothing)
{
    ProgressWindowDouble window;
    window.cancelAfterTheEnd = true;
    ScriptedJob job({100, 100, 1}, true, true);
    // Released beforehand, the job finishes by itself, and the cancel that comes afterwards must
    // not turn its result into cancelRequested.
    job.released = true;
    EXPECT_EQ(runThreadedTask(job), kyUtil::TaskStatus::finishedNormally);
    EXPECT_EQ(window.shown, 1);
}

TEST(ThreadedTasks, AJobThatSetsNoStateEndsAsNotFinished)
{
    ScriptedJob job({1, 1, 1}, false, true);
    job.released = true;
    job.setsState = false;
    EXPECT_EQ(runThreadedTask(job), kyUtil::TaskStatus::notFinished);
}

// The real jobs, with a cancel that arrives before their reader or writer
// has finished: the window appears as soon as a size is known.
template <class Job>
class CancelledAtOnce : public Job {
public:
    using Job::Job;
    // Reports a token size, waits for the cancel and only then enters the real job, which thus
    // starts with the cancel already requested. Without a window that cancels, this would wait for
    // ever.
    void run(kyUtil::TaskStatus& status) override
    {
        report(status, {1, 1, 1});
        while (!status.isCancelled())
            std::this_thread::yield();
        Job::run(status);
    }
    // The token size of 1 x 1 x 1 lies far below the real thresholds, so the window has to be
    // forced.
    bool needsProgressUI(const kyUtil::TaskStatus&) const override { return true; }
};

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Lists a folder without its hidden entries, except those with "qmsave" in their name: these are
// kept so that a leftover temporary makes the comparison fail. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.' || std::string(entry->d_name).find("qmsave") != std::string::npos)
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST_F(DocumentTest, ACancelledSaveLeavesTheOldFileAndNoTemporary)
{
    makeCanvas(64, 48, solidImage(64, 48, kOpaqueRed).get());
    const std::string folder = temporaryFolder() + "/cancelled-save";
    // Starts from an empty folder, so that files of an earlier run are not taken for leftovers of
    // this save.
    ASSERT_EQ(system(("rm -rf " + folder + " && mkdir -p " + folder).c_str()), 0);
    const std::string target = folder + "/picture.tif";
    {
        // The inner block closes the stream, which puts the old text on disk before the save
        // begins.
        std::ofstream old(target, std::ios::binary);
        old << "the old picture";
    }
    ProgressWindowDouble window;
    window.cancelAtOnce = true;
    ilImageRef flat = solidImage(64, 48, kOpaqueRed);
    CancelledAtOnce<ZnThreadedTaskSaveFile> job(flat.get(), stack, nullptr,
                                                kyString::IString(target.c_str(), kyString::UTF8Encoding), "TIFF", 0);
    EXPECT_EQ(runThreadedTask(job), kyUtil::TaskStatus::cancelRequested);
    EXPECT_FALSE(job.succeeded());
    EXPECT_EQ(contentsOf(target), "the old picture");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"picture.tif"});

    // The same save, not cancelled, replaces it.
    ZnThreadedTaskSaveFile plain(flat.get(), stack, nullptr, kyString::IString(target.c_str(), kyString::UTF8Encoding),
                                 "TIFF", 0);
    EXPECT_EQ(runThreadedTask(plain), kyUtil::TaskStatus::finishedNormally);
    EXPECT_TRUE(plain.succeeded());
    // "II" is the byte order mark that opens a little-endian TIFF, so the old text has really been
    // replaced.
    EXPECT_EQ(contentsOf(target).substr(0, 2), "II");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"picture.tif"});
}

TEST_F(DocumentTest, ACancelledOpenGivesNoImage)
{
    makeCanvas(64, 48, solidImage(64, 48, kOpaqueRed).get());
    const std::string target = temporaryFolder() + "/opened.tif";
    ilImageRef flat = solidImage(64, 48, kOpaqueRed);
    ZnThreadedTaskSaveFile save(flat.get(), stack, nullptr, kyString::IString(target.c_str(), kyString::UTF8Encoding),
                                "TIFF", 0);
    ASSERT_EQ(runThreadedTask(save), kyUtil::TaskStatus::finishedNormally);

    ProgressWindowDouble window;
    window.cancelAtOnce = true;
    std::string format;
    bool saveAs = false;
    kyImageFileInfo info;
    // Both opens read into a stack of their own and leave the fixture's layers as they are.
    const int other = paint.CreateLayerStack(nullptr);
    CancelledAtOnce<ZnThreadedTaskOpenFile> open(kyString::IString(target.c_str(), kyString::UTF8Encoding), other,
                                                 format, saveAs, &info);
    EXPECT_EQ(runThreadedTask(open), kyUtil::TaskStatus::cancelRequested);
    EXPECT_EQ(open.image(), nullptr);

    ZnThreadedTaskOpenFile plain(kyString::IString(target.c_str(), kyString::UTF8Encoding), other, format, saveAs,
                                 &info);
    bool shown = true;
    EXPECT_EQ(runThreadedTask(plain, &shown), kyUtil::TaskStatus::finishedNormally);
    EXPECT_FALSE(shown) << "a small file opens without the window";
    ASSERT_NE(plain.image(), nullptr);
    EXPECT_EQ(plain.image()->getXsize(), 64);
    EXPECT_EQ(plain.image()->getYsize(), 48);
}

// A layered file reports its size as it is read: at 36,000,000 pixels x
// layers the window appears (a small file opens without it, above).
TEST_F(DocumentTest, AnOpenShowsTheWindowOnceTheReaderReportsALargeSize)
{
    // One layer of 6000 x 6000 is exactly 36,000,000, the smallest product at which an open shows
    // the window.
    makeCanvas(6000, 6000);
    const std::string path = temporaryFolder() + "/large.tif";
    ASSERT_TRUE(document->saveAs(kyString::IString(path.c_str(), kyString::UTF8Encoding)));
    // Created only after the save, which at this size is also above its own threshold and would
    // otherwise be counted in window.shown.
    ProgressWindowDouble window;
    std::string format;
    bool saveAs = false;
    kyImageFileInfo info;
    ZnThreadedTaskOpenFile open(kyString::IString(path.c_str(), kyString::UTF8Encoding),
                                paint.CreateLayerStack(nullptr), format, saveAs, &info);
    EXPECT_EQ(runThreadedTask(open), kyUtil::TaskStatus::finishedNormally);
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.message, "Opening...");
    ASSERT_NE(open.image(), nullptr);
    EXPECT_EQ(open.image()->getXsize(), 6000);
}

}  // namespace
