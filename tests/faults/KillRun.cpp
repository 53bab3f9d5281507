/*
 * Runs a child process and collects its output and the way it ended. Run spawns it with standard
 * output on a pipe, lets a second thread send the kill after the delay, reads to the end of the
 * pipe and only then reaps the child. LastNumber picks the last reported number out of that
 * output.
 */
#include "tests/faults/KillRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vantle::test {

namespace {

std::string ReadAll(int fd) {
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
    return output;
}

}  // namespace

KillRun::Result KillRun::Run(const std::vector<std::string>& args, std::chrono::milliseconds delay) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // posix_spawn takes non-const char pointers; argv points into these copies, so they must stay
    // unchanged until the call.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read below would never see the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::thread killer;
    if (delay.count() >= 0) killer = std::thread([pid, delay] {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
    });
    Result result;
    // Read before waiting: a child blocked on a full pipe would never exit.
    result.output = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A thread still joinable when destroyed would end the test program.
    if (killer.joinable()) killer.join();
    result.killed = WIFSIGNALED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The last match wins, not the largest: "saved 7", "saved 12" gives 12.
long KillRun::LastNumber(const std::string& output, const std::string& word) {
    std::istringstream lines(output);
    long last = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(word + " ", 0) == 0) last = std::stol(line.substr(word.size() + 1));
    return last;
}

}  // namespace vantle::test
