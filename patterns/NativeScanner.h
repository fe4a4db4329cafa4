// NativeScanner.h - the line rules of the native pattern text, fed in pieces of any size.
#pragma once

#include <cstddef>
#include <cstdint>

/// "1", "x", "X" and "*" are live; every other byte, NUL and carriage return included, is dead.
constexpr bool IsNativeLiveMark(char c)
{
    return c == '1' || c == 'x' || c == 'X' || c == '*';
}

/// Follows lines across the pieces it is fed, so a line is one row whatever its length and
/// wherever a piece happens to end. A line whose first character is "#" is a comment; every other
/// line, an empty one included, is the next row. Each live mark is reported as (column, row), both
/// 1-based, with no limit: the caller decides what fits. Keeps no text, so memory stays bounded.
class TNativeScanner {
public:
    template <class TMark>
    void Feed(const char* data, size_t size, TMark&& mark)
    {
        for (size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n') {
                Row += Comment ? 0 : 1;
                Comment = false;
                LineStart = true;
                continue;
            }
            if (LineStart) {
                LineStart = false;
                Column = 0;
                Comment = c == '#';
            }
            if (Comment)
                continue;
            ++Column;
            if (IsNativeLiveMark(c))
                mark(Column, Row);
        }
    }

private:
    uint64_t Row = 1;        // row of the line being read
    uint64_t Column = 0;     // characters of that line seen so far
    bool LineStart = true;
    bool Comment = false;
};
