/*
 * Gives the feed tests a real HTTP process and download tasks whose ends they choose. FeedServer
 * spawns the script and learns its port from a file. ScriptedTasks installs a factory, so the code
 * under test receives Task objects, each waiting on a thread of its own for finish() or a cancel.
 * Those threads use the lock, condition variable and lists of the ScriptedTasks they came from,
 * which must therefore outlive them.
 */
#pragma once
// The tests' loopback announcements service (feed_server.py under
// /usr/bin/python3, on a port it chooses), their private folder, archives
// built by Python's zipfile, and scripted download tasks.
#include "gallery/notifications/notification_download_task.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace feed_test {

inline std::string privateFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/feedXXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, hence the writable buffer. Failure
    // gives an empty string, which removeFolder() ignores.
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

inline void removeFolder(const std::string& folder)
{
    if (!folder.empty())
        std::system(("rm -rf '" + folder + "'").c_str());
}

inline std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text; the wait for the server's port relies on
    // this.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A zip archive of (name, text) entries, names as given ("../x" included).
inline bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Names and texts are pasted into single-quoted Python literals, so they must hold no quote or
    // line break, and a backslash would act as an escape.
    std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    for (const auto& entry : entries)
        script += "z.writestr(" + std::string("'") + entry.first + "', '" + entry.second + "')\n";
    script += "z.close()\n";
    const std::string scriptPath = path + ".py";
    writeFile(scriptPath, script);
    const int status = std::system(("/usr/bin/python3 '" + scriptPath + "' '" + path + "'").c_str());
    std::remove(scriptPath.c_str());
    return status == 0;
}

// feed_server.py serving a folder; the log lists the request lines.
class FeedServer {
public:
    explicit FeedServer(const std::string& folder) : m_folder(folder)
    {
        const std::string portFile = folder + "/port", script = QM_FEED_SERVER;
        m_log = folder + "/requests.log";
        // A port file left by an earlier server in the same folder would be taken for this one's.
        std::remove(portFile.c_str());
        std::vector<std::string> words = {"/usr/bin/python3", script, folder, portFile, m_log};
        // The pointers lead into the strings of words, so words must not change or go away before
        // the spawn.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        // Ready once it has written its port (a few hundred milliseconds).
        for (int i = 0; i < 1000 && m_pid > 0 && m_port.empty(); ++i) {
            // At most 1000 tries, 10 ms apart, or about ten seconds; after that the port stays
            // empty and running() is false.
            m_port = readFile(portFile);
            if (m_port.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FeedServer()
    {
        // Waiting after the signal reaps the child, so it has ended before the test goes on to
        // remove its folder.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would signal and reap the same process a second time.
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    bool running() const { return !m_port.empty(); }
    std::string origin() const { return "http://127.0.0.1:" + m_port; }
    std::string requests() const { return readFile(m_log); }
    void serve(const std::string& name, const std::string& text) const { writeFile(m_folder + "/" + name, text); }

private:
    std::string m_folder;
    std::string m_log;
    std::string m_port;
    pid_t m_pid = -1;
};

// Download tasks that end when the test says so (or when cancelled); a
// completed one first copies the archive the test named to its target.
struct ScriptedTasks {
    struct Task;
    // The static make() has no object of its own and finds the living instance here, so one
    // ScriptedTasks may exist at a time.
    static ScriptedTasks*& current()
    {
        static ScriptedTasks* tasks = nullptr;
        return tasks;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> started;  // "url -> folder/name"
    std::vector<int> reported;
    std::string archive;  // copied to a completing task's target
    int finishWith = -1;  // the next state to report; -1 waits

    ScriptedTasks()
    {
        current() = this;
        ZnNotificationDownloadTask::setFactory(&make);
    }
    ~ScriptedTasks()
    {
        ZnNotificationDownloadTask::setFactory(nullptr);
        current() = nullptr;
    }
    // The state is kept until a task takes it, so the call may come before the task's thread has
    // begun to wait. One call ends one task.
    void finish(int state)
    {
        std::lock_guard<std::mutex> guard(lock);
        finishWith = state;
        changed.notify_all();
    }
    // Counts the reports gathered since the list was last cleared; false after ten seconds without
    // enough of them.
    bool waitForReports(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return reported.size() >= count; });
    }
    static std::unique_ptr<ZnNotificationDownloadTask> make(const kyString::IString& url,
                                                            const kyString::IString& folder,
                                                            const kyString::IString& name);
};

struct ScriptedTasks::Task : ZnNotificationDownloadTask {
    ScriptedTasks& tasks;
    std::string target;
    bool cancelled = false;
    std::thread thread;

    Task(ScriptedTasks& owner, std::string path) : tasks(owner), target(std::move(path)) {}
    ~Task() override
    {
        // The join returns only once the thread has left its wait, which takes a finish() or a
        // requestCancel() beforehand.
        if (thread.joinable())
            thread.join();
    }
    bool start(std::function<void(int)> onState) override
    {
        thread = std::thread([this, onState] {
            int state;
            {
                std::unique_lock<std::mutex> guard(tasks.lock);
                tasks.changed.wait(guard, [&] { return cancelled || tasks.finishWith >= 0; });
                // A cancel wins over a state set at the same time.
                state = cancelled ? kCancelled : tasks.finishWith;
                // Taken back under the same lock; otherwise the next task would end at once with
                // this state.
                tasks.finishWith = -1;
            }
            if (state == kCompleted) {
                std::system(("mkdir -p \"$(dirname '" + target + "')\"").c_str());
                writeFile(target, readFile(tasks.archive));
            }
            // Called without the lock, so the callback may cancel or create tasks, which take it
            // themselves. The report follows the callback, so whoever returns from
            // waitForReports() finds the callback's work for that task done.
            onState(state);
            std::lock_guard<std::mutex> guard(tasks.lock);
            tasks.reported.push_back(state);
            tasks.changed.notify_all();
        });
        return true;
    }
    void requestCancel() override
    {
        // Setting the flag under the lock keeps the thread from missing the wake-up between its
        // test and its sleep.
        std::lock_guard<std::mutex> guard(tasks.lock);
        cancelled = true;
        tasks.changed.notify_all();
    }
    void wait() override
    {
        if (thread.joinable())
            thread.join();
    }
};

inline std::unique_ptr<ZnNotificationDownloadTask> ScriptedTasks::make(const kyString::IString& url,
                                                                       const kyString::IString& folder,
                                                                       const kyString::IString& name)
{
    ScriptedTasks* tasks = current();
    if (!tasks)
        return nullptr;
    const std::string target = std::string(folder.asUTF8()) + "/" + name.asUTF8();
    {
        std::lock_guard<std::mutex> guard(tasks->lock);
        tasks->started.push_back(std::string(url.asUTF8()) + " -> " + target);
    }
    return std::make_unique<Task>(*tasks, target);
}

}  // namespace feed_test
