/*
 * Turns cell values into text and carries out the changes to sheets and workbooks. An edit of a
 * sheet checks its address or range, writes to the sheet's cell store or width runs, and then
 * reports through changed() to the owning workbook. There noteChange marks the content modified,
 * raises the revision and calls the listener. Moving the selection or activating another sheet
 * takes the same path without marking the content modified. Sheets reach their workbook through a
 * plain back pointer, which the workbook's constructors and addSheet set.
 */
#include "platform/spreadsheet/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace workbook {

QString numberText(double value)
{
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf"));
    // Negative zero also equals 0, so its sign is dropped here.
    if (value == 0)
        return QStringLiteral("0");
    // Fixed notation, shortest text that reads back to the same double, never the
    // locale's separator: std::to_chars is locale-independent.
    char buffer[400];
    // 400 characters hold any finite double in this notation: the largest has 309 digits, and
    // 5e-324 takes 326 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(value, 'f', 6);
    // std::to_chars writes no terminating null, so the length comes from the returned pointer.
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// decimals outside 0 to kMaxDecimals is clamped, not refused.
QString fixedNumberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return numberText(value);
    // QString::number is independent of the locale and rounds a value halfway between
    // two texts away from zero, as spreadsheets show it (0.125 as "0.13").
    QString text = QString::number(value, 'f', std::clamp(decimals, 0, kMaxDecimals));
    // Drops the sign when only zeros are left after rounding: -0.004 with two decimals gives
    // "-0.00" and becomes "0.00", while -0.006 stays "-0.01".
    if (text.startsWith(u'-') && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    return text;
}

QString formattedText(const CellValue& value, const CellFormat& format)
{
    // The test is whether the format has a count of decimals at all, so a count of 0 applies too:
    // 3.7 then shows "4", and without a count "3.7".
    if (const auto* number = std::get_if<double>(&value); number && format.decimals)
        return fixedNumberText(*number, *format.decimals);
    return valueText(value);
}

QString valueText(const CellValue& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return numberText(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return {};
}

// ---------------------------------------------------------------- Sheet

Sheet::Sheet(QString name, Workbook* owner) : name_(std::move(name)), owner_(owner) {}

void Sheet::changed()
{
    // A sheet built on its own has no owner until a workbook takes it, and its changes are then
    // reported to nobody.
    if (owner_)
        owner_->noteChange();
}

// nullptr stands both for an address off the sheet and for a cell never stored; value, format and
// text turn either into their empty result.
const Cell* Sheet::cell(int row, int col) const
{
    return isValidAddress(row, col) ? cells_.find(row, col) : nullptr;
}

CellValue Sheet::value(int row, int col) const
{
    const Cell* c = cell(row, col);
    return c ? c->value : CellValue{};
}

CellFormat Sheet::format(int row, int col) const
{
    const Cell* c = cell(row, col);
    return c ? c->format : CellFormat{};
}

QString Sheet::text(int row, int col) const
{
    const Cell* c = cell(row, col);
    return c ? formattedText(c->value, c->format) : QString();
}

void Sheet::setValue(int row, int col, CellValue value)
{
    if (!isValidAddress(row, col))
        return;
    // Emptying a cell that is not stored changes nothing, so it must neither create a cell nor
    // mark the workbook modified.
    if (std::holds_alternative<std::monostate>(value) && !cell(row, col))
        return;
    cells_.edit(row, col, [&](Cell& cell) { cell.value = std::move(value); });
    changed();
}

void Sheet::setFormat(int row, int col, const CellFormat& format)
{
    if (!isValidAddress(row, col))
        return;
    // As in setValue, a default format on an unstored cell is no change.
    if (format.isDefault() && !cell(row, col))
        return;
    cells_.edit(row, col, [&](Cell& cell) { cell.format = format; });
    changed();
}

void Sheet::setCell(int row, int col, const Cell& cell)
{
    if (!isValidAddress(row, col))
        return;
    // The parameter hides the method of the same name, hence this->.
    if (cell.isBlank() && !this->cell(row, col))
        return;
    cells_.edit(row, col, [&](Cell& stored) { stored = cell; });
    changed();
}

// What edit will do cannot be known beforehand, so unlike setFormat this has no early way out: a
// change is reported even when the format comes out the same.
void Sheet::editFormat(int row, int col, const std::function<void(CellFormat&)>& edit)
{
    if (!isValidAddress(row, col))
        return;
    cells_.edit(row, col, [&](Cell& cell) { edit(cell.format); });
    changed();
}

void Sheet::clearCell(int row, int col)
{
    if (isValidAddress(row, col) && cells_.erase(row, col))
        changed();
}

void Sheet::clearValues(const CellRange& range)
{
    // The corners may come in any order: they are sorted first and then cut to the sheet. A range
    // wholly outside ends up inverted, such as rows -5 to 0 becoming top 1 and bottom 0, and the
    // test below skips it.
    const CellRange onSheet{std::max(std::min(range.top, range.bottom), 1), std::max(std::min(range.left, range.right), 1),
                            std::min(std::max(range.top, range.bottom), kMaxRows),
                            std::min(std::max(range.left, range.right), kMaxCols)};
    if (onSheet.top <= onSheet.bottom && onSheet.left <= onSheet.right && cells_.clearValues(onSheet))
        changed();
}

void Sheet::clear()
{
    cells_.clear();
    changed();
}

// Only cells move; column widths and the selection stay. Inserting below the last stored row moves
// nothing but still succeeds and counts as a change.
bool Sheet::insertRows(int row, int count)
{
    if (row < 1 || row > kMaxRows || count < 1)
        return false;
    const int last = cells_.lastRow();
    // With the last stored row at kMaxRows - 2, two rows still fit and three are refused. The sum
    // is taken as long long because a large count could overflow an int.
    if (last >= row) {
        // Every stored cell holds a value or a format: none may be pushed off the sheet.
        if (static_cast<long long>(last) + count > kMaxRows)
            return false;
        cells_.shiftRowsDown(row, count);
    }
    changed();
    return true;
}

bool Sheet::insertCellsDown(const CellRange& range)
{
    if (!isValidAddress(range.top, range.left) || !isValidAddress(range.bottom, range.right)
        || range.bottom < range.top || range.right < range.left)
        return false;
    const int height = range.bottom - range.top + 1;
    // Row r moves to r + height, so a stored cell in the last height rows of these columns would
    // leave the sheet. For a height of 3 that means the rows from kMaxRows - 2 on.
    if (cells_.hasCellsInColumnsFrom(std::max(range.top, kMaxRows - height + 1), range.left, range.right))
        return false;
    cells_.shiftCellsDown(range.top, range.left, range.right, height);
    changed();
    return true;
}

// The callback returns true to stop at a match. A number 5 shown with two decimals is found as
// "5.00" and not as "5"; a cell without a value never matches, even when sought is empty.
int Sheet::findInColumn(int col, const QString& sought) const
{
    return cells_.findInColumn(col, false, [&](int, const Cell& cell) {
        if (const auto* text = std::get_if<QString>(&cell.value))
            return *text == sought;
        return std::holds_alternative<double>(cell.value) && formattedText(cell.value, cell.format) == sought;
    });
}

int Sheet::lastFilledRow(int col) const
{
    // The search runs from the bottom here. Cells holding just a format are passed over, so the
    // result can be smaller than usedRows.
    return cells_.findInColumn(col, true, [](int, const Cell& cell) { return cell.hasValue(); });
}

int Sheet::usedRows() const { return cells_.lastRow(); }

int Sheet::usedCols() const { return cells_.lastCol(); }

void Sheet::forEachCell(const std::function<void(int row, int col, const Cell&)>& visit) const
{
    cells_.forEach(visit);
}

void Sheet::forEachCellInRow(int row, const std::function<void(int col, const Cell&)>& visit) const
{
    cells_.forEachInRow(row, visit);
}

void Sheet::forEachCellInColumn(int col, const std::function<void(int row, const Cell&)>& visit) const
{
    cells_.findInColumn(col, false, [&](int row, const Cell& cell) {
        visit(row, cell);
        // Answering "no match" each time makes the search walk through the whole column.
        return false;
    });
}

double Sheet::columnWidth(int col) const
{
    // upper_bound gives the first run that starts after col. As runs never overlap, only the one
    // before it can contain col: with a run over 3 to 5, column 4 gets its width and column 6 the
    // default.
    auto it = widths_.upper_bound(col);
    if (it == widths_.begin())
        return defaultWidth_;
    --it;
    return col <= it->second.last ? it->second.width : defaultWidth_;
}

// Columns with a width of their own keep it. A negative or non-finite width is ignored.
void Sheet::setDefaultColumnWidth(double width)
{
    if (!std::isfinite(width) || width < 0)
        return;
    defaultWidth_ = std::min(width, 255.0);
    changed();
}

// Replaces whatever widths the columns had and keeps the runs in widths_ disjoint, with equal
// neighbours joined. A width equal to the default is still stored as a run.
void Sheet::setColumnWidths(int first, int last, double width)
{
    first = std::max(first, 1);
    last = std::min(last, kMaxCols);
    if (first > last || !std::isfinite(width) || width < 0)
        return;
    // Capped before the comparisons below, so that a width of 300 joins a neighbouring run of 255.
    width = std::min(width, 255.0);
    // Cut the runs that overlap [first, last] down to what lies outside it.
    auto it = widths_.upper_bound(first);
    // A run that starts before first may still reach into the range, so the walk begins with it.
    if (it != widths_.begin() && std::prev(it)->second.last >= first)
        --it;
    std::vector<ColumnRun> outside;
    // Each overlapping run is taken out and what sticks out on either side is remembered. Setting
    // 4 to 6 on a run over 1 to 10 leaves 1 to 3 and 7 to 10 with the old width.
    while (it != widths_.end() && it->second.first <= last) {
        const ColumnRun run = it->second;
        if (run.first < first)
            outside.push_back({run.first, first - 1, run.width});
        if (run.last > last)
            outside.push_back({last + 1, run.last, run.width});
        it = widths_.erase(it);
    }
    // The remainders go back before the joining, because they may be the neighbours to join:
    // setting 4 to 6 to the width that 1 to 10 already has ends as one run again.
    for (const ColumnRun& run : outside)
        widths_.emplace(run.first, run);
    ColumnRun added{first, last, width};
    // Join the neighbours of the same width.
    if (auto next = widths_.find(last + 1); next != widths_.end() && next->second.width == width) {
        added.last = next->second.last;
        widths_.erase(next);
    }
    // No run starts inside the range any more, so the one before this position is the nearest on
    // the left. It joins only if it ends directly at first - 1.
    if (auto before = widths_.lower_bound(first); before != widths_.begin()) {
        --before;
        if (before->second.last == first - 1 && before->second.width == width) {
            added.first = before->second.first;
            widths_.erase(before);
        }
    }
    // The key must be the start of the joined run, not the first passed in, since lookups rely on
    // it.
    widths_.emplace(added.first, added);
    changed();
}

std::vector<Sheet::ColumnRun> Sheet::columnWidths() const
{
    std::vector<ColumnRun> runs;
    runs.reserve(widths_.size());
    for (const auto& [first, run] : widths_)
        runs.push_back(run);
    return runs;
}

void Sheet::select(const CellRange& range)
{
    CellRange r{std::min(range.top, range.bottom), std::min(range.left, range.right),
                std::max(range.top, range.bottom), std::max(range.left, range.right)};
    if (!isValidAddress(r.top, r.left) || !isValidAddress(r.bottom, r.right))
        return;
    selection_ = r;
    // The active cell is the corner given first, not the upper left one: a range from row 5,
    // column 3 to row 2, column 1 selects rows 2 to 5 and leaves row 5, column 3 active.
    active_ = {range.top, range.left};
    if (owner_)
        owner_->noteChange(false);
}

void Sheet::setActiveCell(int row, int col)
{
    if (!isValidAddress(row, col))
        return;
    // A cell inside the selection leaves it as it is; one outside replaces it with that cell
    // alone.
    if (!selection_.contains(row, col))
        selection_ = {row, col, row, col};
    active_ = {row, col};
    if (owner_)
        owner_->noteChange(false);
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() : Workbook(std::vector<QString>{QStringLiteral("Φύλλο1")}) {}

// The names are taken as given, without checkSheetName, so callers see to it that they are valid
// and unique.
Workbook::Workbook(std::vector<QString> sheetNames)
{
    if (sheetNames.empty())
        sheetNames.push_back(QStringLiteral("Φύλλο1"));
    for (auto& name : sheetNames)
        sheets_.push_back(std::make_unique<Sheet>(std::move(name), this));
}

Workbook::Workbook(std::vector<std::unique_ptr<Sheet>> sheets) : sheets_(std::move(sheets))
{
    if (sheets_.empty())
        sheets_.push_back(std::make_unique<Sheet>(QStringLiteral("Φύλλο1")));
    // Edits of a sheet reach this workbook only through this pointer. The sheets handed in must
    // not be null.
    for (const auto& sheet : sheets_)
        sheet->owner_ = this;
}

// Nothing is locked here, so the copy has to be made while no other thread is changing the
// workbook.
std::unique_ptr<Workbook> Workbook::copyForWriting() const
{
    std::vector<std::unique_ptr<Sheet>> sheets;
    sheets.reserve(sheets_.size());
    for (const auto& sheet : sheets_)
        sheets.push_back(std::make_unique<Sheet>(*sheet));  // member by member
    // The copied sheets still point to the original workbook; this constructor makes the copy
    // their owner, so that changing them does not notify the original.
    auto copy = std::make_unique<Workbook>(std::move(sheets));
    copy->active_ = active_;
    copy->filePath_ = filePath_;
    copy->lostOnLoad_ = lostOnLoad_;
    copy->properties_ = properties_;
    copy->modified_ = modified_;
    copy->revision_ = revision_;
    return copy;
}

int Workbook::indexOf(const QString& name) const
{
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

int Workbook::indexOfIgnoringCase(const QString& name) const
{
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The pointer survives adding and moving sheets, since the list holds pointers to separately
// allocated sheets. Deleting the sheet ends it.
Sheet* Workbook::sheetNamed(const QString& name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : sheets_[static_cast<size_t>(index)].get();
}

void Workbook::activate(int index)
{
    if (index < 0 || index >= sheetCount() || index == active_)
        return;
    active_ = index;
    noteChange(false);
}

SheetNameProblem Workbook::checkSheetName(const QString& name, int ignoreIndex) const
{
    if (const SheetNameProblem problem = checkSheetNameForm(name); problem != SheetNameProblem::None)
        return problem;
    // Leaving out ignoreIndex lets a sheet be renamed to its own name in other case, such as
    // "Data" to "data".
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (static_cast<int>(i) != ignoreIndex
            && sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return SheetNameProblem::Taken;
    return SheetNameProblem::None;
}

SheetNameProblem Workbook::checkSheetNameForm(const QString& name)
{
    if (name.isEmpty())
        return SheetNameProblem::Empty;
    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    if (name.size() > 31)
        return SheetNameProblem::TooLong;
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return SheetNameProblem::ForbiddenCharacter;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return SheetNameProblem::Apostrophe;
    return SheetNameProblem::None;
}

QString Workbook::problemText(SheetNameProblem problem)
{
    switch (problem) {
    case SheetNameProblem::None: return {};
    case SheetNameProblem::Empty: return QStringLiteral("Το όνομα του φύλλου είναι κενό.");
    case SheetNameProblem::TooLong:
        return QStringLiteral("Το όνομα του φύλλου έχει περισσότερους από 31 χαρακτήρες.");
    case SheetNameProblem::ForbiddenCharacter:
        return QStringLiteral("Το όνομα του φύλλου περιέχει έναν από τους χαρακτήρες : \\ / ? * [ ]");
    case SheetNameProblem::Apostrophe:
        return QStringLiteral("Το όνομα του φύλλου δεν μπορεί να αρχίζει ή να τελειώνει με απόστροφο.");
    case SheetNameProblem::Taken:
        return QStringLiteral("Υπάρχει ήδη φύλλο με αυτό το όνομα.");
    }
    return {};
}

Sheet* Workbook::addSheet(const QString& name)
{
    if (checkSheetName(name) != SheetNameProblem::None)
        return nullptr;
    sheets_.push_back(std::make_unique<Sheet>(name, this));
    // Set before the notification, so that the listener already sees the new sheet active.
    active_ = sheetCount() - 1;
    noteChange();
    return sheets_.back().get();
}

bool Workbook::renameSheet(int index, const QString& name)
{
    if (index < 0 || index >= sheetCount() || checkSheetName(name, index) != SheetNameProblem::None)
        return false;
    sheets_[static_cast<size_t>(index)]->name_ = name;
    noteChange();
    return true;
}

bool Workbook::deleteSheet(int index)
{
    if (index < 0 || index >= sheetCount() || sheetCount() == 1)
        return false;
    sheets_.erase(sheets_.begin() + index);
    // A deletion before the active sheet moves its index down by one: active 2, deleting 0, gives
    // 1 and the same sheet. If the active sheet itself goes, the one after it becomes active, or
    // the new last one when there is none after it.
    if (active_ > index || active_ >= sheetCount())
        active_ = std::max(0, active_ - 1);
    noteChange();
    return true;
}

bool Workbook::moveSheet(int from, int to)
{
    if (from < 0 || from >= sheetCount() || to < 0 || to >= sheetCount())
        return false;
    if (from == to)
        return true;
    // The active sheet is remembered by pointer, because the move can shift its index even when
    // another sheet is moved.
    Sheet* activeSheetPtr = sheets_[static_cast<size_t>(active_)].get();
    auto moved = std::move(sheets_[static_cast<size_t>(from)]);
    sheets_.erase(sheets_.begin() + from);
    // to is the final position, counted after the removal: moving 0 to 2 in A B C D gives B C A D.
    sheets_.insert(sheets_.begin() + to, std::move(moved));
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[static_cast<size_t>(i)].get() == activeSheetPtr)
            active_ = i;
    noteChange();
    return true;
}

QString Workbook::freeSheetName(const QString& prefix) const
{
    // One more candidate is tried than there are sheets, and a sheet can block only one, so a free
    // number turns up within the loop. The prefix itself is not checked for length or characters.
    for (int n = 1; n <= sheetCount() + 1; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (indexOfIgnoringCase(candidate) < 0)
            return candidate;
    }
    return prefix + QString::number(sheetCount() + 1);
}

bool Workbook::mustSaveUnderNewName() const
{
    // A loaded .ods file therefore always needs a new name, even if nothing was lost.
    return filePath_.isEmpty() || !lostOnLoad_.empty()
        || !filePath_.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

void Workbook::setModified(bool modified)
{
    // Setting the same state again is no change and stays silent. Clearing the flag does raise the
    // revision.
    if (modified_ == modified)
        return;
    modified_ = modified;
    ++revision_;
    if (listener_)
        listener_();
}

void Workbook::noteChange(bool modifiesContent)
{
    if (modifiesContent)
        modified_ = true;
    // The state is complete before the listener runs, inside the changing call. A listener that
    // itself changes the workbook is called again from within.
    ++revision_;
    if (listener_)
        listener_();
}

}  // namespace workbook
