// PatternTestSupport.h - helpers the pattern tests share: streams over text, cell lists, temp folders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <string_view>
#include <utility>
#include <vector>

class TLifeGrid;
struct TLoadedPattern;

using TCellList = std::vector<std::pair<int, int>>;

/// The live cells of columns and rows 1..253, row by row.
TCellList LiveCells(const TLifeGrid& grid);
/// The pattern's cells in the same order as LiveCells.
TCellList SortedCells(const TLoadedPattern& pattern);

/// Runs ReadPattern over `text` (any bytes) as a file, as the program does.
uint32_t ReadPatternText(std::string_view text, TLifeGrid& grid);
/// What a writer puts into a stream, or "<failed>" when it reports failure.
std::string WrittenText(bool (*writer)(std::FILE*, const TLifeGrid&), const TLifeGrid& grid);
std::string WritePatternText(const TLifeGrid& grid);

/// Sets the live cells of a picture ("O" or "*" live) with its top-left at (left, top).
void PlacePicture(TLifeGrid& grid, const std::vector<std::string>& rows, int left = 1, int top = 1);

std::string FileText(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view text);
std::filesystem::path FixturePath(const std::string& name);

/// A fresh folder for one test, removed with everything in it afterwards.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }
    /// The names of everything in the folder, hidden ones included, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path Folder;
};

/// The user and group a child process takes to be an ordinary user ("nobody").
constexpr uid_t OtherUserId = 65534;
constexpr gid_t OtherGroupId = 65534;

/// How a child process ended and what its body returned.
struct TChildResult {
    bool Exited = false;   ///< ended normally, as opposed to by a signal
    int Signal = 0;        ///< the signal that ended it, when it did not exit
    std::string Output;    ///< what the body returned
};

/// Runs `body` in a child process and reports how it ended. With `asOtherUser` the child first
/// becomes OtherUserId and OtherGroupId, so file permissions apply to it even when the tests run
/// as root (it then returns "<cannot change user>" without running the body if that fails).
TChildResult RunInChild(const std::function<std::string()>& body, bool asOtherUser);
