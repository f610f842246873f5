/*
 * Lists a board's cells diagonal by diagonal.
 */
#include "puzzles/kit/Grid.h"

namespace Kite::PuzzleKit {

std::vector<GridCell> BackToFrontOrder(const GridShape& shape)
{
    std::vector<GridCell> order;
    order.reserve(static_cast<size_t>(shape.CellCount()));
    const int columns = shape.Columns(), rows = shape.Rows();
    // For 3 columns and 2 rows the order, as (column, row), is (0,0), (1,0), (0,1), (2,0), (1,1),
    // (2,1).
    for (int m = 0; m <= columns + rows - 2; ++m)
        for (int row = 0; row < rows; ++row) {
            const int column = m - row;
            if (column >= 0 && column < columns)
                order.push_back(GridCell{column, row});
        }
    return order;
}

} // namespace Kite::PuzzleKit
