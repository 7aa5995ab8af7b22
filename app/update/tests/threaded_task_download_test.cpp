// One file fetched by the download thread from a server on the loopback
// interface: the whole body under the name when it ends cleanly, nothing
// under the name when the transfer fails or is aborted.
#include "app/update/threaded_task_download.h"
#include "platform/os/tests/loopback_http_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

kyString::IString wide(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

std::string folder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string(tmp ? tmp : "/tmp") + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + path + "'").c_str());
    return path;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the download to its end and answers the states it reported.
std::vector<int> run(ZnThreadedTaskDownload& download, bool abortAtOnce = false)
{
    std::vector<int> states;
    struct Receiver {
        std::vector<int>* states;
        void got(ZnThreadedTaskDownload::DownloadState state) { states->push_back(int(state)); }
    } receiver{&states};
    download.downloadStateSignal().connect(kyRTB::bind(&receiver, &Receiver::got));
    if (abortAtOnce)
        download.abort();
    EXPECT_EQ(download.start().code(), 0);
    download.wait();
    return states;
}

std::string bodyOf(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = char((i * 7 + 3) & 0xFF);
    return body;
}

TEST(ThreadedTaskDownload, AWholeBodyReplacesTheFileUnderTheNameInAFolderItMakes)
{
    const std::string body = bodyOf(3000);
    LoopbackHttpServer server(body);
    const std::string target = folder();
    // Only the name's last component counts.
    ZnThreadedTaskDownload download(wide(server.url("/notice.zip")), wide(target), wide("../elsewhere/notice.zip"));
    EXPECT_EQ(run(download), std::vector<int>{ZnThreadedTaskDownload::Completed});
    EXPECT_EQ(contents(target + "/notice.zip"), body);
    EXPECT_FALSE(exists(target + "/notice.zip.part"));

    // Again over the file that is there now, with a shorter body.
    LoopbackHttpServer shorter(body.substr(0, 10));
    ZnThreadedTaskDownload again(wide(shorter.url()), wide(target), wide("notice.zip"));
    EXPECT_EQ(run(again), std::vector<int>{ZnThreadedTaskDownload::Completed});
    EXPECT_EQ(contents(target + "/notice.zip"), body.substr(0, 10));
}

TEST(ThreadedTaskDownload, AnAbortAfterTheFirstChunkLeavesNoFile)
{
    LoopbackHttpServer server(bodyOf(5000));
    const std::string target = folder();
    ZnThreadedTaskDownload download(wide(server.url()), wide(target), wide("notice.zip"));
    EXPECT_EQ(run(download, true), std::vector<int>{ZnThreadedTaskDownload::Aborted});
    EXPECT_FALSE(exists(target + "/notice.zip"));
    EXPECT_FALSE(exists(target + "/notice.zip.part"));
}

TEST(ThreadedTaskDownload, AnUnreachableAddressOrARefusedNameFails)
{
    const std::string target = folder();
    int port = 0;
    {
        LoopbackHttpServer gone("x");
        port = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
    }
    ZnThreadedTaskDownload unreachable(wide("http://127.0.0.1:" + std::to_string(port) + "/"), wide(target),
                                       wide("notice.zip"));
    EXPECT_EQ(run(unreachable), std::vector<int>{ZnThreadedTaskDownload::Failed});
    EXPECT_FALSE(exists(target + "/notice.zip"));

    LoopbackHttpServer server("body");
    for (const char* name : {"", "..", "folder/.."}) {
        ZnThreadedTaskDownload refused(wide(server.url()), wide(target), wide(name));
        EXPECT_EQ(run(refused), std::vector<int>{ZnThreadedTaskDownload::Failed}) << name;
    }
}

}  // namespace
