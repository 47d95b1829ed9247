/*
 * Keeps a sheet's cells sorted by row and then column in blocks of entries, where an entry is one
 * chunk of a row's cells with a key for its place in the row. Copies of a sheet can share blocks,
 * so a block is changed in place once it is owned alone, which writable() ensures by copying a
 * shared one. Entries count their rows from the block's first row, so a whole block moves by
 * changing one number. settle() repairs a block's first row and key after its front may have
 * changed, while size_ and columnCells_ follow the cells added and removed.
 */
#include "platform/spreadsheet/cell_store.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <limits>

namespace workbook {
namespace {

// Search keys below and above any chunk key: with them a search lands before a row's first chunk
// or after its last.
constexpr int kBeforeEveryColumn = std::numeric_limits<int>::min();
constexpr int kAfterEveryColumn = std::numeric_limits<int>::max();

// Needs the cells sorted by column. Gives the first cell at or after col, or the end, which is
// also where a new cell for col belongs.
template <typename Cells>
auto columnPosition(Cells& cells, int col)
{
    return std::lower_bound(cells.begin(), cells.end(), col,
                            [](const auto& stored, int wanted) { return stored.col < wanted; });
}

// True when no copy of the sheet shares the block any more, so that it may be changed in
// place. A copy may have let it go on another thread (a recovery copy's writer, a freeing
// thread): the fence orders what that thread did with the block before what this one
// does next, as the owners' count is let go with release order.
template <typename Shared>
bool ownedAlone(const Shared& block)
{
    if (block.use_count() != 1)
        return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- finding

std::size_t CellStore::blockFor(int row, int key) const
{
    // The last block that begins at or before the pair is the one that can hold it. With blocks
    // beginning at rows 1, 65 and 129, row 70 gives the second; kNone means that the pair lies
    // before every block.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), std::pair{row, key},
                                        [](const std::pair<int, int>& wanted, const BlockRef& block) {
                                            return wanted < std::pair{block.first, block.firstKey};
                                        });
    return after == blocks_.begin() ? kNone : static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

CellStore::Position CellStore::bound(int row, int key, bool after) const
{
    const std::size_t b = blockFor(row, key);
    if (b == kNone)
        return {0, 0};
    const auto& entries = blocks_[b].block->entries;
    // Made relative like the entries: row 70 in a block that begins at row 65 is looked for as row
    // 5.
    const std::pair wanted{row - blocks_[b].first, key};
    const auto at = std::partition_point(entries.begin(), entries.end(), [&](const Entry& entry) {
        const std::pair held{entry.row, entry.key};
        return after ? held <= wanted : held < wanted;
    });
    // No entry of this block qualifies, so the answer is the start of the next block. After the
    // last block that is the end position.
    if (at == entries.end())
        return {b + 1, 0};
    return {b, static_cast<std::size_t>(at - entries.begin())};
}

// The position must be that of an entry. Stepping off the last entry of the last block gives the
// same end position as bound().
void CellStore::next(Position& at) const
{
    if (++at.entry == blocks_[at.block].block->entries.size())
        at = {at.block + 1, 0};
}

// Steps back from an end position too: with three blocks, {3, 0} becomes the last entry of the
// third. Returns false at the very first entry and leaves the position alone. It counts on blocks
// having at least one entry, as the size less one would wrap round otherwise.
bool CellStore::previous(Position& at) const
{
    if (at.block < blocks_.size() && at.entry > 0) {
        --at.entry;
        return true;
    }
    if (at.block == 0 || blocks_.empty())
        return false;
    at.block = std::min(at.block, blocks_.size()) - 1;
    at.entry = blocks_[at.block].block->entries.size() - 1;
    return true;
}

// The one chunk that can hold the cell is the row's last chunk keyed at or before col: with chunks
// keyed 0 and 65, column 70 is looked for in the second. On failure the position may have moved
// and place is not set.
bool CellStore::locate(int row, int col, Position& at, std::size_t& place) const
{
    at = upperBound(row, col);
    if (!previous(at) || rowAt(at) != row)
        return false;
    const Chunk& cells = entryAt(at).cells;
    const auto cell = columnPosition(cells, col);
    if (cell == cells.end() || cell->col != col)
        return false;
    place = static_cast<std::size_t>(cell - cells.begin());
    return true;
}

const Cell* CellStore::find(int row, int col) const
{
    Position at;
    std::size_t place = 0;
    return locate(row, col, at, place) ? &entryAt(at).cells[place] : nullptr;
}

int CellStore::lastRow() const
{
    return blocks_.empty() ? 0 : blocks_.back().first + blocks_.back().block->entries.back().row;
}

// ---------------------------------------------------------------- blocks

CellStore::Block& CellStore::writable(std::size_t block)
{
    // A shared block is replaced here by a copy of its own, and the other holders keep the old
    // one. References into the block taken before this call may therefore point into the old one,
    // so take them afterwards.
    auto& shared = blocks_[block].block;
    if (!ownedAlone(shared))
        shared = std::make_shared<Block>(*shared);
    ++blockWrites_;
    return *shared;
}

// The block must be owned alone. An emptied block is erased, which moves the indexes of the blocks
// after it down by one.
void CellStore::settle(std::size_t block)
{
    BlockRef& ref = blocks_[block];
    auto& entries = ref.block->entries;
    if (entries.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
        return;
    }
    // Makes the front entry's row 0 again. If row 7 is put before a block beginning at row 10, its
    // entry holds -3: all entries go up by 3 and the block begins at 7.
    if (const int shift = entries.front().row; shift != 0) {
        for (Entry& entry : entries)
            entry.row -= shift;
        ref.first += shift;
    }
    ref.firstKey = entries.front().key;
}

std::shared_ptr<CellStore::Block> CellStore::freshBlock(int key, Chunk cells)
{
    auto fresh = std::make_shared<Block>();
    fresh->entries.reserve(kBlockChunks);
    fresh->entries.push_back(Entry{0, key, std::move(cells)});
    ++blockWrites_;
    return fresh;
}

// The caller gives the place that keeps rows and keys in order. This may add a block or copy one,
// so positions and references taken earlier are not to be used afterwards.
void CellStore::insertEntry(std::size_t block, std::size_t at, int row, int key, Chunk cells)
{
    const bool full = !blocks_.empty() && blocks_[block].block->entries.size() >= kBlockChunks;
    if (blocks_.empty() || (full && (at == 0 || at == blocks_[block].block->entries.size()))) {
        // A block of its own, beside a full one: rows written in order fill whole blocks.
        const std::size_t place = blocks_.empty() || at == 0 ? block : block + 1;
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place),
                       BlockRef{row, key, freshBlock(key, std::move(cells))});
        return;
    }
    auto& entries = writable(block).entries;
    if (!full) {
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at),
                       Entry{row - blocks_[block].first, key, std::move(cells)});
        settle(block);
        return;
    }
    // Within it: its upper half becomes a block of its own.
    const std::size_t half = entries.size() / 2;
    auto upper = std::make_shared<Block>();
    upper->entries.assign(std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(half)),
                          std::make_move_iterator(entries.end()));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(half), entries.end());
    // Its rows are still counted from the full block's first row until it settles.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                   BlockRef{blocks_[block].first, 0, std::move(upper)});
    // Turns the upper half's rows into rows counted from its own first entry, and replaces the
    // placeholder key 0.
    settle(block + 1);
    // With eight entries, half is 4: place 4 goes to the end of the lower block and place 6
    // becomes place 2 of the upper one. Neither block gets a new front entry, so neither needs
    // settling again.
    const std::size_t target = at <= half ? block : block + 1;
    auto& targetEntries = blocks_[target].block->entries;
    targetEntries.insert(targetEntries.begin() + static_cast<std::ptrdiff_t>(at <= half ? at : at - half),
                         Entry{row - blocks_[target].first, key, std::move(cells)});
}

// ---------------------------------------------------------------- cells

void CellStore::counted(int col)
{
    // The column number itself is the index, so slot 0 stays unused. A first cell in column 5
    // makes the vector six long.
    const auto index = static_cast<std::size_t>(col);
    if (index >= columnCells_.size())
        columnCells_.resize(index + 1, 0);
    ++columnCells_[index];
    ++size_;
}

void CellStore::uncounted(int col)
{
    --columnCells_[static_cast<std::size_t>(col)];
    --size_;
    // The counts end at the last column that holds a cell, which lastCol() reads.
    while (columnCells_.size() > 1 && columnCells_.back() == 0)
        columnCells_.pop_back();
}

// The cell must exist, as the result of locate() is not looked at, and its block must already be
// owned alone, since a reference for writing is handed out without writable().
CellStore::StoredCell& CellStore::storedAt(int row, int col)
{
    Position at;
    std::size_t place = 0;
    locate(row, col, at, place);
    return blocks_[at.block].block->entries[at.entry].cells[place];
}

// Finds the cell or makes a blank one, and counts a new one. The reference holds until the store
// next changes.
CellStore::StoredCell& CellStore::obtain(int row, int col)
{
    const auto newRow = [&](std::size_t block, std::size_t at) -> StoredCell& {
        Chunk cells;
        cells.emplace_back(col);
        // The row's first chunk is keyed 0, not col: a row begun at column 5 then takes column 2
        // into the same chunk. The cell is looked up again afterwards because the insertion may
        // have moved it to another block.
        insertEntry(block, at, row, 0, std::move(cells));
        counted(col);
        return storedAt(row, col);
    };
    // The chunk keyed last at or before the cell.
    Position found = upperBound(row, col);
    // Nothing is stored at or before the cell, so it goes in front of everything, or into an empty
    // store.
    if (!previous(found))
        return newRow(0, 0);
    // The entry found ends an earlier row, and the new row follows right after it.
    if (rowAt(found) != row)
        return newRow(found.block, found.entry + 1);
    // Made writable before the column is searched, so that the iterator points into the block that
    // is changed.
    Chunk& cells = writable(found.block).entries[found.entry].cells;
    const auto at = columnPosition(cells, col);
    if (at != cells.end() && at->col == col)
        return *at;
    counted(col);
    if (cells.size() < kChunkCells)
        return *cells.insert(at, StoredCell(col));
    insertIntoFullChunk(found.block, found.entry, static_cast<std::size_t>(at - cells.begin()), col);
    return storedAt(row, col);
}

void CellStore::insertIntoFullChunk(std::size_t block, std::size_t entry, std::size_t place, int col)
{
    // These references go stale once insertEntry() runs. Each branch therefore calls it last, with
    // the row worked out beforehand.
    Entry& full = blocks_[block].block->entries[entry];
    const int row = blocks_[block].first + full.row;
    Chunk& cells = full.cells;
    Chunk single;
    single.emplace_back(col);
    if (place == cells.size()) {
        // Past the chunk's last cell (left to right): a new chunk starts at col.
        insertEntry(block, entry + 1, row, col, std::move(single));
        return;
    }
    if (place == 0) {
        // Before its first cell (right to left): the full chunk moves on under the key
        // of its first cell, and its old key keeps the new cell alone.
        const int first = cells.front().col;
        Chunk moved = std::exchange(cells, std::move(single));
        insertEntry(block, entry + 1, row, first, std::move(moved));
        return;
    }
    // Within it: its upper half becomes a chunk of its own.
    const auto middle = cells.begin() + static_cast<std::ptrdiff_t>(cells.size() / 2);
    Chunk upper(std::make_move_iterator(middle), std::make_move_iterator(cells.end()));
    cells.erase(middle, cells.end());
    const int upperFirst = upper.front().col;
    // If a chunk held four cells, 2, 4, 6 and 8, a new 5 would join 2 and 4, and 6 and 8 would
    // move under key 6. A cell that goes to the upper half lies after its first cell, so the key
    // still fits.
    Chunk& target = col < upperFirst ? cells : upper;
    target.insert(columnPosition(target, col), StoredCell(col));
    insertEntry(block, entry + 1, row, upperFirst, std::move(upper));
}

// The block must already be writable. A chunk that loses its last cell is dropped with its entry,
// as the searches and lastRow() rely on there being no empty ones; settling may then erase the
// block as well.
void CellStore::removeCell(std::size_t block, std::size_t entry, std::size_t place)
{
    auto& entries = blocks_[block].block->entries;
    Chunk& cells = entries[entry].cells;
    uncounted(cells[place].col);
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(place));
    if (cells.empty()) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entry));
        settle(block);
    }
}

// The change gets a blank cell where none was stored, and a cell left blank is erased again. It
// must not alter the store itself, because the reference is used after it returns.
void CellStore::edit(int row, int col, const std::function<void(Cell&)>& change)
{
    StoredCell& cell = obtain(row, col);
    change(cell);
    if (cell.isBlank())
        erase(row, col);
}

bool CellStore::erase(int row, int col)
{
    Position at;
    std::size_t place = 0;
    // An absent cell is noticed before writable(), so a shared block is not copied for nothing.
    // Copying keeps the order of entries, so the position found still holds afterwards.
    if (!locate(row, col, at, place))
        return false;
    writable(at.block);
    removeCell(at.block, at.entry, place);
    return true;
}

void CellStore::clear()
{
    Dropped dropped;
    for (BlockRef& ref : blocks_)
        dropped.blocks.push_back(std::move(ref.block));
    // Taken before the reset, since release() decides by this count where the memory is freed.
    const std::size_t cells = size_;
    blocks_.clear();
    size_ = 0;
    columnCells_.clear();
    release(std::move(dropped), cells);
}

CellStore::~CellStore()
{
    // A large store hands its blocks over through clear(); a smaller one lets its members free
    // them as usual.
    if (size_ >= kReleasedElsewhere)
        clear();
}

void CellStore::release(Dropped dropped, std::size_t cells)
{
    QThreadPool* pool = cells >= kReleasedElsewhere ? QThreadPool::globalInstance() : nullptr;
    if (!pool)
        return;  // freed here, as the caller goes on
    // The shared pointer lets the task be copied without copying the cells. Blocks that a copy of
    // the sheet still holds live on after the reset.
    pool->start([held = std::make_shared<Dropped>(std::move(dropped))]() mutable { held.reset(); });
}

// Cells with a format lose their value and stay; the others go. The entry may be left without
// cells, and the caller has to remove it then.
void CellStore::clearEntry(Entry& entry, const CellRange& range, Dropped& dropped)
{
    const auto goes = [](const StoredCell& cell) { return cell.format.isDefault(); };
    Chunk& cells = entry.cells;
    const auto from = columnPosition(cells, range.left);
    const auto to = columnPosition(cells, range.right + 1);
    const bool whole = from == cells.begin() && to == cells.end() && std::all_of(from, to, goes);
    for (auto cell = from; cell != to; ++cell) {
        if (!goes(*cell)) {
            cell->value = CellValue{};
            continue;
        }
        uncounted(cell->col);
        // Texts are set aside so that release() can free them; a plain number has no memory of its
        // own. The move leaves the cell's default format as it was, so remove_if below still picks
        // the cell.
        if (!whole && std::holds_alternative<QString>(cell->value))
            dropped.cells.push_back(std::move(*cell));
    }
    if (whole)
        dropped.chunks.push_back(std::exchange(cells, Chunk{}));
    else
        cells.erase(std::remove_if(from, to, goes), to);
}

// Returns whether a value was cleared: a range of cells that only carry formats gives false and
// writes nothing.
bool CellStore::clearValues(const CellRange& range)
{
    const auto inRange = [&](const Chunk& cells) {
        return std::pair{columnPosition(cells, range.left), columnPosition(cells, range.right + 1)};
    };
    const std::size_t before = size_;
    Dropped dropped;
    bool changed = false;
    bool emptied = false;
    const Position at = lowerBound(range.top, kBeforeEveryColumn);
    for (std::size_t b = at.block, start = at.entry; b < blocks_.size() && blocks_[b].first <= range.bottom;
         ++b, start = 0) {
        // What the range takes of the block, read before anything is written: a block
        // with nothing to change is not written, nor copied when shared, and a block
        // that goes whole is let go of as it is.
        const auto& seen = blocks_[b].block->entries;
        std::size_t end = start;
        bool changes = false;
        // A block that also has entries above the range cannot go whole.
        bool whole = start == 0;
        for (; end < seen.size() && blocks_[b].first + seen[end].row <= range.bottom; ++end) {
            const auto [from, to] = inRange(seen[end].cells);
            changes = changes || std::any_of(from, to, [](const StoredCell& cell) { return cell.hasValue(); });
            whole = whole && from == seen[end].cells.begin() && to == seen[end].cells.end()
                    && std::all_of(from, to, [](const StoredCell& cell) { return cell.format.isDefault(); });
        }
        if (!changes)
            continue;
        changed = true;
        if (whole && end == seen.size()) {
            for (const Entry& entry : seen)
                for (const StoredCell& cell : entry.cells)
                    uncounted(cell.col);
            // Leaves an empty pointer in its place, so the indexes hold while the loop runs. The
            // erase after the loop removes it.
            dropped.blocks.push_back(std::move(blocks_[b].block));
            emptied = true;
            continue;
        }
        auto& entries = writable(b).entries;
        for (std::size_t i = start; i < end; ++i)
            clearEntry(entries[i], range, dropped);
        std::erase_if(entries, [](const Entry& entry) { return entry.cells.empty(); });
        // An emptied block is not settled here: settle() would erase it and the loop would skip
        // the block that follows.
        if (entries.empty())
            emptied = true;
        else
            settle(b);
    }
    if (emptied)
        std::erase_if(blocks_, [](const BlockRef& ref) { return !ref.block || ref.block->entries.empty(); });
    // The difference is the number of cells that went; formatted cells that stayed are not in it.
    release(std::move(dropped), before - size_);
    return changed;
}

// ---------------------------------------------------------------- moving rows

void CellStore::shiftRowsDown(int row, int count)
{
    // The blocks that begin at or below row move whole: only their first rows change.
    const auto moving = std::lower_bound(blocks_.begin(), blocks_.end(), row,
                                         [](const BlockRef& block, int wanted) { return block.first < wanted; });
    const auto firstMoving = static_cast<std::size_t>(moving - blocks_.begin());
    // The block before them may end with rows from row on.
    if (firstMoving > 0) {
        // Rows 1 to 64 in one block and 65 on in the next, moved by 2 from row 40: the second
        // block now begins at 67, and here the entries from relative row 39 on go up by 2. The
        // block's front lies above row, so it needs no settling.
        const std::size_t b = firstMoving - 1;
        const int relative = row - blocks_[b].first;
        if (blocks_[b].block->entries.back().row >= relative)
            for (Entry& entry : writable(b).entries)
                if (entry.row >= relative)
                    entry.row += count;
    }
    // The first row is kept beside the shared pointer, not in the block, so shared blocks move
    // without being copied.
    for (std::size_t b = firstMoving; b < blocks_.size(); ++b)
        blocks_[b].first += count;
}

// The column counts cover the whole sheet, so they can rule cells out without a walk. A count
// above zero may come from rows higher up, which is why the rows are then looked at.
bool CellStore::hasCellsInColumnsFrom(int row, int left, int right) const
{
    bool any = false;
    for (int col = std::max(left, 1); col <= std::min(right, lastCol()) && !any; ++col)
        any = columnCells_[static_cast<std::size_t>(col)] > 0;
    if (!any)
        return false;
    for (Position at = lowerBound(row, kBeforeEveryColumn); !isEnd(at); next(at)) {
        const Chunk& cells = entryAt(at).cells;
        const auto cell = columnPosition(cells, left);
        if (cell != cells.end() && cell->col <= right)
            return true;
    }
    return false;
}

bool CellStore::hasCellsOutsideColumnsFrom(int row, int left, int right) const
{
    bool any = false;
    for (int col = 1; col <= lastCol() && !any; ++col)
        any = columnCells_[static_cast<std::size_t>(col)] > 0 && (col < left || col > right);
    if (!any)
        return false;
    for (Position at = lowerBound(row, kBeforeEveryColumn); !isEnd(at); next(at)) {
        const Chunk& cells = entryAt(at).cells;
        // The cells are sorted, so the first and the last tell for the whole chunk.
        if (cells.front().col < left || cells.back().col > right)
            return true;
    }
    return false;
}

// The row must come after all stored rows and its cells must be sorted, since the chunks simply go
// at the end. The cell counts are left alone: shiftCellsDown() puts back cells that are already
// counted.
void CellStore::appendRow(int row, Chunk cells)
{
    const auto append = [&](int key, Chunk chunk) {
        if (blocks_.empty() || blocks_.back().block->entries.size() >= kBlockChunks) {
            blocks_.push_back({row, key, freshBlock(key, std::move(chunk))});
        } else {
            writable(blocks_.size() - 1).entries.push_back(Entry{row - blocks_.back().first, key, std::move(chunk)});
        }
    };
    if (cells.size() <= kChunkCells) {
        append(0, std::move(cells));
        return;
    }
    // If a chunk held 64 cells, a row of 150 would become chunks of 64, 64 and 22, the first keyed
    // 0 and the others by their first column.
    for (std::size_t from = 0; from < cells.size(); from += kChunkCells) {
        const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end = cells.begin() + static_cast<std::ptrdiff_t>(std::min(from + kChunkCells, cells.size()));
        Chunk chunk(std::make_move_iterator(begin), std::make_move_iterator(end));
        const int key = from == 0 ? 0 : chunk.front().col;
        append(key, std::move(chunk));
    }
}

// Cuts off the rows from row on and hands them over in order. The cell counts still include them,
// so the caller has to put them back.
std::vector<CellStore::BlockRef> CellStore::takeRowsFrom(int row)
{
    std::vector<BlockRef> taken;
    const Position start = lowerBound(row, kBeforeEveryColumn);
    if (isEnd(start))
        return taken;
    std::size_t whole = start.block;
    if (start.entry > 0) {
        // The block holds rows above too: its rows from row on become a block of their own.
        auto& entries = writable(start.block).entries;
        auto rest = std::make_shared<Block>();
        rest->entries.assign(std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(start.entry)),
                             std::make_move_iterator(entries.end()));
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(start.entry), entries.end());
        // Not settled: its entries still count from the old block's first row, which is passed
        // along, so first row plus entry row stays right.
        taken.push_back({blocks_[start.block].first, 0, std::move(rest)});
        ++whole;
    }
    const auto firstWhole = blocks_.begin() + static_cast<std::ptrdiff_t>(whole);
    taken.insert(taken.end(), std::make_move_iterator(firstWhole), std::make_move_iterator(blocks_.end()));
    blocks_.erase(firstWhole, blocks_.end());
    return taken;
}

// For example, columns 2 to 3 move down by 1 from row 5, where row 5 holds columns 1, 2, 3 and row
// 6 holds column 2. Row 5 keeps column 1, row 6 gives its cell to row 7 and takes columns 2 and 3
// from row 5, and row 7 is written at the end. Cells keep their columns, so the counts stay right.
void CellStore::shiftCellsDown(int top, int left, int right, int count)
{
    // Columns of their own at and below top: whole rows move.
    if (!hasCellsOutsideColumnsFrom(top, left, right)) {
        shiftRowsDown(top, count);
        return;
    }
    // Otherwise the rows from top on are taken out and put back in one pass, row by
    // row, the cells of the columns left to right count rows lower: each row's chunk
    // keeps its other cells and takes in those arriving from above.
    std::vector<BlockRef> tail = takeRowsFrom(top);
    std::deque<std::pair<int, Chunk>> waiting;  // moving cells by their new row, in order
    std::vector<Chunk> spare;                   // emptied chunks, used again
    const auto placeWaitingBefore = [&](int row) {
        // Writes the rows that have arriving cells but no stored cells of their own.
        for (; !waiting.empty() && waiting.front().first < row; waiting.pop_front())
            appendRow(waiting.front().first, std::move(waiting.front().second));
    };
    const auto placeRow = [&](int row, Chunk& cells) {
        placeWaitingBefore(row);
        const auto from = columnPosition(cells, left);
        const auto to = columnPosition(cells, right + 1);
        Chunk moving;
        // The row's own moving cells leave before the arriving ones come in; in the other order
        // the arriving cells would be moved a second time.
        if (from != to) {
            if (!spare.empty()) {
                moving = std::move(spare.back());
                spare.pop_back();
            }
            moving.assign(std::make_move_iterator(from), std::make_move_iterator(to));
            cells.erase(from, to);
        }
        if (!waiting.empty() && waiting.front().first == row) {
            Chunk& arriving = waiting.front().second;
            // Columns left to right were just emptied, so the arriving cells fit into this one gap
            // and the row stays sorted.
            cells.insert(columnPosition(cells, left), std::make_move_iterator(arriving.begin()),
                         std::make_move_iterator(arriving.end()));
            arriving.clear();
            spare.push_back(std::move(arriving));
            waiting.pop_front();
        }
        if (!cells.empty())
            appendRow(row, std::move(cells));
        else if (spare.size() < kChunkCells)
            spare.push_back(std::move(cells));
        // Rows come in ascending order and count is the same for all, so adding at the back keeps
        // the queue sorted.
        if (!moving.empty())
            waiting.emplace_back(row + count, std::move(moving));
        cells = Chunk{};
    };
    Chunk cells;
    int row = 0;
    for (BlockRef& ref : tail) {
        // A block no copy shares gives its chunks up; a shared one is read.
        const bool own = ownedAlone(ref.block);
        for (Entry& entry : ref.block->entries) {
            const int entryRow = ref.first + entry.row;
            // A wide row comes as several entries, even across blocks. They are gathered until the
            // row number changes, then placed as one.
            if (entryRow != row && !cells.empty())
                placeRow(row, cells);
            row = entryRow;
            if (cells.empty() && own)
                cells = std::move(entry.cells);
            else if (own)
                cells.insert(cells.end(), std::make_move_iterator(entry.cells.begin()),
                             std::make_move_iterator(entry.cells.end()));
            else
                cells.insert(cells.end(), entry.cells.begin(), entry.cells.end());
        }
        ref.block.reset();  // its memory goes as soon as its rows are placed
    }
    if (!cells.empty())
        placeRow(row, cells);
    // The cells pushed below the last stored row are still waiting here.
    placeWaitingBefore(std::numeric_limits<int>::max());
}

// ---------------------------------------------------------------- reading

void CellStore::forEach(const std::function<void(int row, int col, const Cell&)>& visit) const
{
    // Goes by row and then by column, and includes cells that have a format but no value. The
    // visitor must not change the store during the walk.
    for (const BlockRef& ref : blocks_)
        for (const Entry& entry : ref.block->entries)
            for (const StoredCell& cell : entry.cells)
                visit(ref.first + entry.row, cell.col, cell);
}

void CellStore::forEachInRow(int row, const std::function<void(int col, const Cell&)>& visit) const
{
    for (Position at = lowerBound(row, kBeforeEveryColumn); !isEnd(at) && rowAt(at) == row; next(at))
        for (const StoredCell& cell : entryAt(at).cells)
            visit(cell.col, cell);
}

int CellStore::rowAfter(int row) const
{
    // The key above every column skips all chunks of the row itself. Returns 0 when nothing is
    // stored below it.
    const Position at = upperBound(row, kAfterEveryColumn);
    return isEnd(at) ? 0 : rowAt(at);
}

int CellStore::filledColumnBefore(int row, int col) const
{
    // A chunk keyed at or after the column holds no cell before it: the search starts
    // at the chunk before those and goes back through the row's chunks.
    for (Position at = lowerBound(row, col); previous(at) && rowAt(at) == row;) {
        const Chunk& cells = entryAt(at).cells;
        // Cells with only a format are passed over: with a value in column 2 and a bare format in
        // column 5, asking before column 8 gives 2.
        for (auto cell = columnPosition(cells, col); cell != cells.begin();)
            if ((--cell)->hasValue())
                return cell->col;
    }
    return 0;
}

}  // namespace workbook
