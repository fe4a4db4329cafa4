// PipeFeeder.h - a named pipe with a writer waiting on it, so a reader that waits in open() is shown up.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

/// Makes a named pipe at `path` and a thread that opens it for writing, which waits until some
/// reader opens it, then writes `text` and closes. A reader that waits in open() for a writer
/// therefore gets `text` instead of waiting for ever, and a test sees what it read; one that
/// refuses the pipe reads nothing. SIGPIPE is ignored meanwhile, as the reader may be gone before
/// the thread writes.
class TPipeFeeder {
public:
    TPipeFeeder(const std::string& path, std::string text) : Path(path)
    {
        OldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
        Made = mkfifo(path.c_str(), 0600) == 0;
        if (Made)
            Writer = std::thread([this, text = std::move(text)] { Feed(text); });
    }

    ~TPipeFeeder()
    {
        // A writer still waiting for a reader is let go by one that reads nothing.
        const int reader = open(Path.c_str(), O_RDONLY | O_NONBLOCK);
        if (Writer.joinable())
            Writer.join();
        if (reader >= 0)
            close(reader);
        std::signal(SIGPIPE, OldPipeHandler);
    }

    TPipeFeeder(const TPipeFeeder&) = delete;
    TPipeFeeder& operator=(const TPipeFeeder&) = delete;

    bool Made = false;

private:
    void Feed(const std::string& text)
    {
        const int fd = open(Path.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        const ssize_t ignored = write(fd, text.data(), text.size());
        (void)ignored;
        close(fd);
    }

    std::string Path;
    std::thread Writer;
    void (*OldPipeHandler)(int) = nullptr;
};
