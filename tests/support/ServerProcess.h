#pragma once
// A real pinvale-server process for the tests that kill one: started with `serve --config FILE`,
// its ports read from its first line of output, killed with SIGKILL when still running at the end.
#include <cstdint>
#include <filesystem>
#include <sys/types.h>

namespace TestSupport {

class ServerProcess {
public:
    // Throws std::runtime_error when the process does not report its ports within 20 s.
    ServerProcess(const std::filesystem::path& executable, const std::filesystem::path& config);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Sends the signal and waits (bounded) for the process; its exit status.
    int Signal(int sig);

    uint16_t plain = 0;
    uint16_t tls = 0;

private:
    void ReadPorts();

    pid_t pid_ = -1;
    int out_ = -1;
};

} // namespace TestSupport
