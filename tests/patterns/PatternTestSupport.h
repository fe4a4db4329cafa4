// PatternTestSupport.h - helpers the pattern tests share: streams over text, cell lists, temp folders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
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
