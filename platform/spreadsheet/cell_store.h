#pragma once
// The stored cells of one sheet, kept so that what a change costs depends on what it
// touches, not on the size of the sheet.
//
// Only cells that hold a value or a format of their own are stored: a cell that a
// change leaves blank stops being stored, so that a cleared range gives its memory
// back. A row's cells are one or more chunks of at most kChunkCells cells, each sorted
// by column and keyed by (row, a column at or before its first cell), so that a cell
// is set in logarithmic time whatever order the cells come in: a full chunk is split,
// never shifted whole. The chunks, in key order, are held in blocks of at most
// kBlockChunks; a block keeps its chunks' rows relative to its first row, which the
// index of blocks holds. Rows move down by a change of those first rows in the index:
// only the block in which the moving rows begin has rows of its own changed.
//
// Blocks are shared between copies of a store and copied only when one of the copies
// writes to them, so that a copy costs its index, not its cells: the recovery copy
// takes one on the interface thread and writes it out on another while the sheet
// goes on being edited.

#include "platform/spreadsheet/cell.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace workbook {

class CellStore {
public:
    CellStore() = default;
    CellStore(const CellStore&) = default;
    CellStore& operator=(const CellStore&) = default;
    CellStore(CellStore&&) noexcept = default;
    CellStore& operator=(CellStore&&) noexcept = default;
    // The cells of a large store are freed on a thread of the pool.
    ~CellStore();

    // nullptr when the cell is not stored.
    const Cell* find(int row, int col) const;
    // Changes the cell, a blank one where none is stored; a cell the change leaves
    // blank is not stored. The address must be valid.
    void edit(int row, int col, const std::function<void(Cell&)>& change);
    // False when the cell was not stored.
    bool erase(int row, int col);
    void clear();
    // The values in the range go; a cell with a format of its own keeps it, the
    // others are no longer stored. False when nothing changed.
    bool clearValues(const CellRange& range);

    // Moves every cell from row on down by count. The caller has made sure that no
    // cell passes the sheet's last row.
    void shiftRowsDown(int row, int count);
    // Moves the cells of the columns left to right from row top on down by count; the
    // cells of the other columns stay. The caller has made sure that no cell passes
    // the sheet's last row.
    void shiftCellsDown(int top, int left, int right, int count);
    // Whether any cell of the columns left to right lies in row `row` or below it.
    bool hasCellsInColumnsFrom(int row, int left, int right) const;

    std::size_t size() const { return size_; }
    // The last row and column holding a stored cell; 0 when none is stored.
    int lastRow() const;
    int lastCol() const { return columnCells_.empty() ? 0 : static_cast<int>(columnCells_.size()) - 1; }

    // Every stored cell, row by row and left to right within a row.
    void forEach(const std::function<void(int row, int col, const Cell&)>& visit) const;
    void forEachInRow(int row, const std::function<void(int col, const Cell&)>& visit) const;
    // The first row whose cell in col matches (a call of matches(row, cell)), searched
    // from the top or from the bottom; 0 when none does. Only the rows holding cells
    // are looked at.
    template <typename Matches>
    int findInColumn(int col, bool fromBottom, Matches&& matches) const;
    // The nearest column left of col whose cell in row holds a value; 0 when none does.
    int filledColumnBefore(int row, int col) const;
    // The first row below row that holds stored cells; 0 when none does.
    int rowAfter(int row) const;

    // How often a change wrote into a block of chunks since the store was made:
    // tests read it to see that a change touches only what it changes.
    std::uint64_t blockWrites() const { return blockWrites_; }

private:
    // A cell with its column.
    struct StoredCell : Cell {
        explicit StoredCell(int column) : col(column) {}
        int col;
    };
    using Chunk = std::vector<StoredCell>;
    struct Entry {
        int row;  // relative to the block's first row
        int key;  // a column at or before the chunk's first cell; 0 for a row's first chunk
        Chunk cells;  // never empty
    };
    // Entries in key order; never empty, the first one's row is 0.
    struct Block {
        std::vector<Entry> entries;
    };
    struct BlockRef {
        int first;     // the absolute row of the block's first entry
        int firstKey;  // the key of its first entry
        std::shared_ptr<Block> block;
    };
    // What a change took out of the store, to be freed after it: on a thread of the
    // pool when it is much, since freeing a million cells takes longer than an
    // interface may wait.
    struct Dropped {
        std::vector<std::shared_ptr<Block>> blocks;
        std::vector<Chunk> chunks;
        std::vector<StoredCell> cells;  // those holding a text
    };
    static void release(Dropped dropped, std::size_t cells);
    // Takes the cells of the range's columns out of the entry: the values go, the cells
    // without a format of their own too.
    void clearEntry(Entry& entry, const CellRange& range, Dropped& dropped);
    // Takes the rows from row on out of the index, their blocks in order.
    std::vector<BlockRef> takeRowsFrom(int row);
    // Where an entry stands: a block of the index and an entry of that block.
    struct Position {
        std::size_t block;
        std::size_t entry;
    };

    static constexpr std::size_t kChunkCells = 64;
    static constexpr std::size_t kBlockChunks = 64;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Dropped cells from this many on are freed on a thread of the pool.
    static constexpr std::size_t kReleasedElsewhere = 20000;

    // The last block whose first key is at or before (row, key); kNone when none is.
    std::size_t blockFor(int row, int key) const;
    // The first entry after (row, key), or at or after it; the end when none is.
    Position bound(int row, int key, bool after) const;
    Position lowerBound(int row, int key) const { return bound(row, key, false); }
    Position upperBound(int row, int key) const { return bound(row, key, true); }
    bool isEnd(const Position& at) const { return at.block >= blocks_.size(); }
    const Entry& entryAt(const Position& at) const { return blocks_[at.block].block->entries[at.entry]; }
    int rowAt(const Position& at) const { return blocks_[at.block].first + entryAt(at).row; }
    void next(Position& at) const;
    // False at the first entry.
    bool previous(Position& at) const;

    // Where the stored cell at (row, col) lies: its entry and its place in the chunk;
    // false when none is stored there.
    bool locate(int row, int col, Position& at, std::size_t& place) const;
    // A new block of one entry, keyed `key` at its first row.
    std::shared_ptr<Block> freshBlock(int key, Chunk cells);
    // The block, copied first when a copy of the store shares it.
    Block& writable(std::size_t block);
    // After a block's entries changed: its first row and key in the index follow its
    // first entry; an empty block leaves the index.
    void settle(std::size_t block);
    // Inserts an entry at place `at` of a block, making room by starting a block or
    // splitting the full one.
    void insertEntry(std::size_t block, std::size_t at, int row, int key, Chunk cells);
    // The stored cell at (row, col), created blank when there is none.
    StoredCell& obtain(int row, int col);
    // The cell, which must be stored; its position is found again after a split.
    StoredCell& storedAt(int row, int col);
    // Puts one more cell into a full chunk, as a chunk of its own or by splitting it.
    void insertIntoFullChunk(std::size_t block, std::size_t entry, std::size_t place, int col);
    // Takes a cell out of its chunk, dropping the chunk and block it empties.
    void removeCell(std::size_t block, std::size_t entry, std::size_t place);
    // Whether any cell of another column than left to right lies in row `row` or below it.
    bool hasCellsOutsideColumnsFrom(int row, int left, int right) const;
    // Appends a row's cells (sorted by column) after every stored row.
    void appendRow(int row, Chunk cells);

    void counted(int col);
    void uncounted(int col);

    std::vector<BlockRef> blocks_;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> columnCells_;  // stored cells per column, by column
    std::uint64_t blockWrites_ = 0;
};

template <typename Matches>
int CellStore::findInColumn(int col, bool fromBottom, Matches&& matches) const
{
    if (col < 1 || static_cast<std::size_t>(col) >= columnCells_.size() || columnCells_[static_cast<std::size_t>(col)] == 0)
        return 0;
    const auto holds = [&](const Entry& entry, int row) {
        const auto cell = std::lower_bound(entry.cells.begin(), entry.cells.end(), col,
                                           [](const StoredCell& stored, int wanted) { return stored.col < wanted; });
        return cell != entry.cells.end() && cell->col == col && matches(row, static_cast<const Cell&>(*cell));
    };
    // A row's cell of the column lies in the row's last chunk keyed at or before it.
    if (fromBottom) {
        int done = 0;
        for (auto ref = blocks_.rbegin(); ref != blocks_.rend(); ++ref)
            for (auto entry = ref->block->entries.rbegin(); entry != ref->block->entries.rend(); ++entry) {
                const int row = ref->first + entry->row;
                if (row == done || entry->key > col)
                    continue;
                done = row;
                if (holds(*entry, row))
                    return row;
            }
        return 0;
    }
    const Entry* candidate = nullptr;
    int candidateRow = 0;
    for (const BlockRef& ref : blocks_)
        for (const Entry& entry : ref.block->entries) {
            const int row = ref.first + entry.row;
            if (row != candidateRow) {
                if (candidate && holds(*candidate, candidateRow))
                    return candidateRow;
                candidate = nullptr;
                candidateRow = row;
            }
            if (entry.key <= col)
                candidate = &entry;
        }
    return candidate && holds(*candidate, candidateRow) ? candidateRow : 0;
}

}  // namespace workbook
