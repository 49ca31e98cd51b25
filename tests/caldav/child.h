// A helper program a test runs, such as a Python server: its standard output comes through a pipe,
// read line by line with a deadline; it is ended by its process id when the object goes, and gets
// SIGTERM by itself if the test's process dies first, so that no server outlives its test.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace caldavtest {

class Child {
public:
    // Starts the program at the path argv[0], with "NAME=value" settings added to the environment.
    explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid > 0; }
    pid_t process() const { return pid; }  // to stop and continue it
    // The next line it prints, without its line break; nullopt when it ends or `ms` pass first.
    std::optional<std::string> readline(int ms);
    // Everything it prints until it ends, if it does within `ms`.
    std::string readall(int ms);
    // Its exit status if it ends within `ms` (128 + the signal when one ended it), else -1.
    int wait(int ms);

private:
    pid_t pid = -1;
    int output = -1;
    std::string pending;
    int status = -1;
};

}  // namespace caldavtest
