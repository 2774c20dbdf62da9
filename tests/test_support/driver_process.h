// The holdfast executable as a child process, spoken to over its standard input and output.
#pragma once

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

// Runs the executable as a child behind two pipes, one feeding its standard input and one bringing
// back its standard output. A command goes out as a single line of JSON and the next output line
// is parsed as its answer, so commands and answers must alternate. Bytes that arrive after a
// newline stay buffered for the next read. The destructor closes both pipes and kills a child that
// wait() has not yet collected.
class DriverProcess {
  public:
    // Starts HOLDFAST_EXE with `args`; its standard error goes to `stderrFile` (or nowhere).
    explicit DriverProcess(const std::vector<std::string>& args,
                           const std::string& stderrFile = "") {
        std::signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int err = open(stderrFile.empty() ? "/dev/null" : stderrFile.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            close(in[0]);
            // If the child kept this write end, its own standard input would never reach its end
            // after closeInput().
            close(in[1]);
            close(out[0]);
            close(out[1]);
            // execv takes writable char pointers ending in a null, so the strings are copied;
            // `exe` and `copy` must outlive the call.
            std::vector<char*> argv;
            std::string exe = HOLDFAST_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // inherited from the test process, and wait() then answers 127.
            _exit(127);
        }
        close(in[0]);
        // Once the parent's copy of the write end is closed, the child's end shows up in
        // readLine() as end of output.
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~DriverProcess() {
        closeInput();
        if (fromChild_ >= 0) close(fromChild_);
        // After wait() the system may give the pid to another process, so a collected child must
        // not be signalled.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    void writeLine(const std::string& line) {
        const std::string s = line + "\n";
        if (write(toChild_, s.data(), s.size()) != static_cast<ssize_t>(s.size()))
            throw std::runtime_error("the driver stopped reading");
    }
    // One answer line; empty at the end of output. Gives up after `timeoutMs`.
    std::string readLine(int timeoutMs = 20000) {
        while (true) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{fromChild_, POLLIN, 0};
            // The limit holds for each wait for data, so an answer arriving in pieces can take
            // longer in total.
            if (poll(&p, 1, timeoutMs) <= 0) throw std::runtime_error("no answer from the driver");
            char chunk[4096];
            const ssize_t n = read(fromChild_, chunk, sizeof chunk);
            // At the end of output an unfinished last line is handed over first; the next call
            // then answers an empty string.
            if (n <= 0) {
                std::string rest = std::move(buffer_);
                buffer_.clear();
                return rest;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    nlohmann::json send(const nlohmann::json& command) {
        writeLine(command.dump());
        const std::string line = readLine();
        if (line.empty())
            throw std::runtime_error("the driver ended instead of answering " + command.dump());
        return nlohmann::json::parse(line);
    }
    void closeInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    // The exit code, after the child ends (-1 when killed by a signal).
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Tells the destructor that there is nothing left to kill or collect.
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

// Runs HOLDFAST_EXE with `args` to the end; answers its exit code and everything it printed.
inline int runHoldfast(const std::string& args, std::string& output) {
    // The shell splits `args`, so callers quote within it; the redirection mixes standard error
    // into `output`.
    const std::string cmd = std::string("'") + HOLDFAST_EXE + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("popen failed");
    char chunk[4096];
    std::size_t n;
    output.clear();
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) output.append(chunk, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
