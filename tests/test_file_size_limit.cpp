// A file-size limit (ulimit -f) must make a save fail like a full disk, not end Nubo mid-save.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/posix_files.h"

namespace {

TEST(FileSizeLimit, AWritePastTheLimitFailsAndTheProgramGoesOn) {
    char folder[] = "/tmp/nubo-fsize-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string target = std::string(folder) + "/data11.sch.new";
    // The limit is set in a forked child, so it and any signal it brings can end only the child.
    // The parent reads the outcome from the exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        posixfiles::prepare();
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int s = posixfiles::openwrite(target);
        bool ok = s != 0;
        // 200 lines of 100 characters pass the 4096-byte limit; the loop stops at the first write
        // that reports failure.
        for (int i = 0; i < 200 && ok; i++) ok = posixfiles::writeline(s, std::string(100, 'x'));
        ok = posixfiles::closestream(s) && ok;
        // _exit skips the child's atexit handlers and stdio flushing. Exit code 3 means every
        // write and the close reported success.
        _exit(ok ? 3 : 0);  // 0: the failure was reported
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The file and folder are removed before the asserts, so a failed assert leaves nothing
    // behind.
    unlink(target.c_str());
    rmdir(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit was reported as a success";
}

}  // namespace
