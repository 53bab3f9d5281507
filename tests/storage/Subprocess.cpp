/*
 * Runs a program with its standard streams on three pipes and returns its exit code and both
 * outputs. RunProcess makes the pipes, spawns the program and closes the child's ends; Exchange
 * then moves the data and closes the remaining ends, and waitpid collects the exit code last. The
 * order matters: while the parent still held a write end of an output pipe, Exchange could not see
 * its end of file.
 */
#include "tests/storage/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace vantle::test {
namespace {

// Holds the two descriptors without owning them: there is no destructor, so each end has to be
// closed by hand. O_CLOEXEC keeps the originals out of the child, while the copies that dup2 makes
// onto 0, 1 and 2 stay open there.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
};

// Setting -1 makes a second call harmless and takes the entry out of the polling, as poll skips
// negative descriptors.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Feeds stdin and drains stdout and stderr together, so neither side can block the other.
void Exchange(int in, int out, int err, std::string_view input, ProcessResult& result) {
    std::array<pollfd, 3> fds{{{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}}};
    // Without input the program must see end of file at once, or one that reads its standard input
    // would wait.
    if (input.empty()) {
        CloseFd(fds[0].fd);
    }
    std::array<char, 4096> buffer{};
    while (fds[1].fd >= 0 || fds[2].fd >= 0) {
        // Gives up when no stream becomes ready for ten seconds. The time starts anew in each
        // round, so a program that keeps writing may run longer.
        if (::poll(fds.data(), fds.size(), 10000) <= 0) break;
        if (fds[0].fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = ::write(fds[0].fd, input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            if (n < 0 || input.empty()) CloseFd(fds[0].fd);
        }
        // A hang-up also leads to a read, since output may still be in the pipe after the program
        // has ended; the read that returns 0 marks the end.
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n <= 0) {
                CloseFd(fds[i].fd);
                continue;
            }
            (i == 1 ? result.out : result.err).append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    for (pollfd& fd : fds) CloseFd(fd.fd);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, std::string_view input) {
    // A program that exits before reading all its input must not take the test down with SIGPIPE.
    static const bool kIgnoreSigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)kIgnoreSigpipe;
    ProcessResult result;
    Pipe in;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    // posix_spawnp returns the error number itself. No child exists then, so there is nothing to
    // wait for and exitCode stays -1.
    if (spawned != 0) {
        CloseFd(in.write);
        CloseFd(out.read);
        CloseFd(err.read);
        result.err = "cannot start " + argv[0];
        return result;
    }
    Exchange(in.write, out.read, err.read, input, result);
    int status = 0;
    // A signal can interrupt the wait; giving up then would leave the child unreaped and the
    // status unset.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vantle::test
