#pragma once
#include <optional>
#include <vector>

namespace Kite::PuzzleKit {

// A cell of a rectangular board, by column and row.
struct GridCell {
    int column = 0, row = 0;
    bool operator==(const GridCell&) const = default;
};

// The shape of a board of columns x rows. Neighbours are found by column
// and row, never by index arithmetic, so a step off the right edge never
// wraps into the next row.
class GridShape {
public:
    GridShape() = default;
    GridShape(int columns, int rows) : mColumns(columns > 0 ? columns : 0), mRows(rows > 0 ? rows : 0) {}

    int Columns() const { return mColumns; }
    int Rows() const { return mRows; }
    int CellCount() const { return mColumns * mRows; }
    bool Contains(GridCell cell) const
    {
        return cell.column >= 0 && cell.column < mColumns && cell.row >= 0 && cell.row < mRows;
    }
    // Row-major storage index of a cell inside the board, else -1.
    int Index(GridCell cell) const { return Contains(cell) ? cell.row * mColumns + cell.column : -1; }
    // The cell of a storage index, none outside.
    std::optional<GridCell> CellOf(int index) const
    {
        if (index < 0 || index >= CellCount())
            return std::nullopt;
        return GridCell{index % mColumns, index / mColumns};
    }
    // The cell dc columns and dr rows away, none when it leaves the board.
    std::optional<GridCell> Neighbour(GridCell cell, int dc, int dr) const
    {
        GridCell next{cell.column + dc, cell.row + dr};
        if (!Contains(cell) || !Contains(next))
            return std::nullopt;
        return next;
    }

private:
    int mColumns = 0, mRows = 0;
};

// The back-to-front order of an isometric board: the diagonals
// m = column + row from 0 to columns + rows - 2, each from row 0 to the
// last row. Every cell comes exactly once.
std::vector<GridCell> BackToFrontOrder(const GridShape& shape);

} // namespace Kite::PuzzleKit
