/*
 * Starts the server executable as a child process with its standard output on a pipe, and reads
 * the two ports from the first line it prints. Signal both delivers a signal and reaps the child;
 * the destructor and a failed start use it with SIGKILL.
 */
#include "support/ServerProcess.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

ServerProcess::ServerProcess(const std::filesystem::path& executable, const std::filesystem::path& config) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        // The test's own sockets stay with the test.
        closefrom(3);
        execl(executable.c_str(), executable.c_str(), "serve", "--config", config.c_str(), nullptr);
        _exit(127);
    }
    // With the parent's copy of the write end closed, a child that dies ends the pipe, and read
    // reports that at once instead of poll running into its timeout.
    close(out[1]);
    out_ = out[0];
    try {
        ReadPorts();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so child and pipe are cleaned
        // up here.
        Signal(SIGKILL);
        close(out_);
        throw;
    }
}

void ServerProcess::ReadPorts() {
    std::string line;
    // A pipe may deliver the line in pieces, so they are collected until the newline.
    while (line.find('\n') == std::string::npos) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 20000) != 1) throw std::runtime_error("server did not start in time");
        char buf[256];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) throw std::runtime_error("server exited at start");
        line.append(buf, static_cast<size_t>(n));
    }
    if (std::sscanf(line.c_str(), "pinvale-server listening plain=%hu tls=%hu", &plain, &tls) != 2)
        throw std::runtime_error("unexpected first line: " + line);
}

ServerProcess::~ServerProcess() {
    try {
        if (pid_ > 0) Signal(SIGKILL);
    } catch (const std::runtime_error&) {
    }
    close(out_);
}

int ServerProcess::Signal(int sig) {
    kill(pid_, sig);
    // 200 rounds of 50 ms give the child about 10 seconds to exit.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Marks the child as reaped, so the destructor does not signal a process number that
            // may belong to another process by then.
            pid_ = -1;
            return status;
        }
        pollfd none{-1, 0, 0};
        poll(&none, 0, 50); // waiting for the child to exit, not for time to pass
    }
    throw std::runtime_error("server process did not exit");
}

} // namespace TestSupport
