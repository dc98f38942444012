#pragma once
// Runs one test of this very test program in a fresh process, with `var`=`value` in its
// environment (for checks that need a process of their own, such as OpenAL Soft's driver choice,
// which is fixed at its first use in a process). Returns the child's exit code, -1 when it could
// not be run.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace tarvex::test {

inline int runTestInChild(const std::string& testName, const std::string& var, const std::string& value) {
    const std::string filter = "--gtest_filter=" + testName;
    const std::string setting = var + "=" + value;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(setting.c_str()));
    env.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv, env.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tarvex::test
