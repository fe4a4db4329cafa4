// PatternSave.cpp - writing to a temporary file and renaming it over the old one.
#include "PatternSave.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LifeGrid.h"
#include "PatternFile.h"

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The file a save replaces: a symbolic link is followed, so the link stays and its target
/// gets the pattern.
std::string ResolveTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

/// Permission bits for the new file: the old file's, or what creating it afresh would give.
mode_t ModeFor(const struct stat* old)
{
    if (old)
        return old->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAndClose(int fd, const std::string& path, const TLifeGrid& grid)
{
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        return false;
    }
    char lineBuf[LineBufSize];
    bool ok = IsRleName(path) ? WriteRle(file, grid) : WritePattern(file, grid, lineBuf);
    ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

TSaveStatus SavePatternFile(const std::string& path, const TLifeGrid& grid)
{
    const std::string target = ResolveTarget(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (path.empty() || (exists && !S_ISREG(old.st_mode)))
        return TSaveStatus::CannotOpen;   // renaming over a folder or a device would be wrong
    std::string temporary = FolderOf(target) + "/.mossbank-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return TSaveStatus::CannotOpen;
    if (fchmod(fd, ModeFor(exists ? &old : nullptr)) != 0) {
        close(fd);
        unlink(temporary.c_str());
        return TSaveStatus::WriteFailed;
    }
    if (!WriteAndClose(fd, path, grid) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return TSaveStatus::WriteFailed;
    }
    return TSaveStatus::Saved;
}
