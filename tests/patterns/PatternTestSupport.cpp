// PatternTestSupport.cpp - helpers the pattern tests share.
#include "PatternTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LifeGrid.h"
#include "PatternFile.h"
#include "PatternLoader.h"

// Turns grids, patterns and files into plain values that tests can compare, and runs test code in
// a child process. LiveCells scans the grid row by row and takes values of 16 or more as live;
// SortedCells puts a loaded pattern into the same order, so the two lists can be compared
// directly. Texts reach ReadPattern through a temporary file, and a writer's output is collected
// from a memory stream. When a stream, pipe or temporary folder cannot be set up, the helpers
// throw instead of returning a misleading result.
TCellList LiveCells(const TLifeGrid& grid)
{
    TCellList cells;
    for (int y = 1; y <= GridMax; ++y) {
        for (int x = 1; x <= GridMax; ++x) {
            if (grid.CellAt(x, y) >= 16)
                cells.emplace_back(x, y);
        }
    }
    return cells;
}

TCellList SortedCells(const TLoadedPattern& pattern)
{
    TCellList cells(pattern.Cells.begin(), pattern.Cells.end());
    std::sort(cells.begin(), cells.end(), [](auto a, auto b) {
        // Swapping the halves compares rows first, so (9, 1) comes before (1, 2).
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    return cells;
}

uint32_t ReadPatternText(std::string_view text, TLifeGrid& grid)
{
    std::FILE* file = std::tmpfile();
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size())
        throw std::runtime_error("cannot make a temporary file");
    // Moves back to the start, and is also required between writing to a stream and reading from
    // it.
    std::rewind(file);
    char lineBuf[LineBufSize];
    const uint32_t leftOut = ReadPattern(file, grid, lineBuf);
    std::fclose(file);
    return leftOut;
}

std::string WrittenText(bool (*writer)(std::FILE*, const TLifeGrid&), const TLifeGrid& grid)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (!file)
        throw std::runtime_error("cannot open a memory stream");
    const bool ok = writer(file, grid);
    // Closing flushes the stream and settles buffer and size, so it must come before the copy. The
    // buffer then belongs to this function, which frees it.
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return ok ? text : "<failed>";
}

std::string WritePatternText(const TLifeGrid& grid)
{
    return WrittenText(
        [](std::FILE* file, const TLifeGrid& g) {
            // The buffer lives inside the lambda because one that captures nothing is needed to
            // convert to the plain function pointer WrittenText takes.
            char lineBuf[LineBufSize];
            return WritePattern(file, g, lineBuf);
        },
        grid);
}

void PlacePicture(TLifeGrid& grid, const std::vector<std::string>& rows, int left, int top)
{
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == 'O' || rows[y][x] == '*')
                grid.SetCell(int16_t(left + int(x)), int16_t(top + int(y)));
        }
    }
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path FixturePath(const std::string& name)
{
    return std::filesystem::path(PATTERN_FIXTURES) / name;
}

TTempFolder::TTempFolder()
{
    // mkdtemp replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the real name.
    std::string name = (std::filesystem::temp_directory_path() / "mossbank-test-XXXXXX").string();
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = name;
}

TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::filesystem::remove_all(Folder, ignored);
}

std::vector<std::string> TTempFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

/// In the child: drops root's rights for good, groups first, as `setpriv` does.
bool BecomeOtherUser()
{
    // The user id goes last, because without root's rights the groups could no longer be changed.
    // Setting the real, effective and saved ids together leaves no way back.
    return setgroups(0, nullptr) == 0 && setresgid(OtherGroupId, OtherGroupId, OtherGroupId) == 0 &&
           setresuid(OtherUserId, OtherUserId, OtherUserId) == 0;
}

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text at once, so the loop goes on from where the last
        // write stopped.
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            return;
        done += size_t(wrote);
    }
}

}  // namespace

TChildResult RunInChild(const std::function<std::string()>& body, bool asOtherUser)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        close(channel[0]);
        WriteAll(channel[1], asOtherUser && !BecomeOtherUser() ? "<cannot change user>" : body());
        _exit(0);   // no test framework teardown, no leak check, in the child
    }
    // The parent must give up its own write end, or the read loop would never see the end of the
    // data.
    close(channel[1]);
    TChildResult result;
    char buffer[4096];
    ssize_t got;
    // The pipe is emptied before waiting: a child with more output than the pipe can hold would
    // otherwise block, and both processes would wait forever.
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        result.Output.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.Exited = WIFEXITED(status);
    result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}
