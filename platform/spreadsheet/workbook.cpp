#include "platform/spreadsheet/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace workbook {

bool isValidAddress(int row, int col)
{
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf"));
    if (value == 0)
        return QStringLiteral("0");
    // Fixed notation, shortest text that reads back to the same double, never the
    // locale's separator: std::to_chars is locale-independent.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(value, 'f', 6);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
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
    if (owner_)
        owner_->noteChange();
}

const Cell* Sheet::cell(int row, int col) const
{
    if (row < 1 || col < 1 || row > static_cast<int>(rows_.size()))
        return nullptr;
    const auto& cells = rows_[static_cast<size_t>(row - 1)];
    if (col > static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<size_t>(col - 1)];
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

Cell& Sheet::cellRef(int row, int col)
{
    if (row > static_cast<int>(rows_.size()))
        rows_.resize(static_cast<size_t>(row));
    auto& cells = rows_[static_cast<size_t>(row - 1)];
    if (col > static_cast<int>(cells.size()))
        cells.resize(static_cast<size_t>(col));
    return cells[static_cast<size_t>(col - 1)];
}

void Sheet::setValue(int row, int col, CellValue value)
{
    if (!isValidAddress(row, col))
        return;
    if (std::holds_alternative<std::monostate>(value) && !cell(row, col))
        return;
    cellRef(row, col).value = std::move(value);
    changed();
}

void Sheet::setFormat(int row, int col, const CellFormat& format)
{
    if (!isValidAddress(row, col))
        return;
    if (format.isDefault() && !cell(row, col))
        return;
    cellRef(row, col).format = format;
    changed();
}

void Sheet::editFormat(int row, int col, const std::function<void(CellFormat&)>& edit)
{
    if (!isValidAddress(row, col))
        return;
    edit(cellRef(row, col).format);
    changed();
}

void Sheet::clearCell(int row, int col)
{
    if (cell(row, col)) {
        cellRef(row, col) = Cell{};
        changed();
    }
}

void Sheet::clear()
{
    rows_.clear();
    changed();
}

bool Sheet::insertRows(int row, int count)
{
    if (row < 1 || row > kMaxRows || count < 1)
        return false;
    if (row > static_cast<int>(rows_.size())) {
        changed();  // nothing below moves: the rows are empty already
        return true;
    }
    if (usedRows() + count > kMaxRows)
        return false;
    rows_.insert(rows_.begin() + (row - 1), static_cast<size_t>(count), std::vector<Cell>{});
    changed();
    return true;
}

bool Sheet::insertCellsDown(const CellRange& range)
{
    if (!isValidAddress(range.top, range.left) || !isValidAddress(range.bottom, range.right)
        || range.bottom < range.top || range.right < range.left)
        return false;
    const int height = range.bottom - range.top + 1;
    const int last = usedRows();
    for (int col = range.left; col <= range.right; ++col)
        for (int row = last; row >= range.top; --row)
            if (cell(row, col) && !cell(row, col)->isBlank() && row + height > kMaxRows)
                return false;
    for (int col = range.left; col <= range.right; ++col) {
        for (int row = last; row >= range.top; --row) {
            const Cell* source = cell(row, col);
            if (!source)
                continue;
            Cell moved = *source;
            cellRef(row, col) = Cell{};
            if (!moved.isBlank())
                cellRef(row + height, col) = std::move(moved);
        }
    }
    changed();
    return true;
}

int Sheet::findInColumn(int col, const QString& sought) const
{
    if (col < 1)
        return 0;
    const size_t index = static_cast<size_t>(col - 1);
    for (size_t r = 0; r < rows_.size(); ++r) {
        const auto& cells = rows_[r];
        if (index >= cells.size())
            continue;
        const CellValue& v = cells[index].value;
        if (const auto* text = std::get_if<QString>(&v)) {
            if (*text == sought)
                return static_cast<int>(r + 1);
        } else if (const auto* number = std::get_if<double>(&v)) {
            if (numberText(*number) == sought)
                return static_cast<int>(r + 1);
        }
    }
    return 0;
}

int Sheet::lastFilledRow(int col) const
{
    if (col < 1)
        return 0;
    const size_t index = static_cast<size_t>(col - 1);
    for (size_t r = rows_.size(); r > 0; --r) {
        const auto& cells = rows_[r - 1];
        if (index < cells.size() && cells[index].hasValue())
            return static_cast<int>(r);
    }
    return 0;
}

int Sheet::usedRows() const
{
    for (size_t r = rows_.size(); r > 0; --r)
        for (const Cell& c : rows_[r - 1])
            if (!c.isBlank())
                return static_cast<int>(r);
    return 0;
}

int Sheet::usedCols() const
{
    int widest = 0;
    for (const auto& cells : rows_)
        for (size_t c = cells.size(); c > static_cast<size_t>(widest); --c)
            if (!cells[c - 1].isBlank()) {
                widest = static_cast<int>(c);
                break;
            }
    return widest;
}

int Sheet::rowWidth(int row) const
{
    if (row < 1 || row > static_cast<int>(rows_.size()))
        return 0;
    return static_cast<int>(rows_[static_cast<size_t>(row - 1)].size());
}

double Sheet::columnWidth(int col) const
{
    const auto it = widths_.find(col);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

void Sheet::setColumnWidth(int col, double width)
{
    if (col < 1 || col > kMaxCols || !std::isfinite(width) || width < 0)
        return;
    widths_[col] = std::min(width, 255.0);
    changed();
}

void Sheet::select(const CellRange& range)
{
    CellRange r{std::min(range.top, range.bottom), std::min(range.left, range.right),
                std::max(range.top, range.bottom), std::max(range.left, range.right)};
    if (!isValidAddress(r.top, r.left) || !isValidAddress(r.bottom, r.right))
        return;
    selection_ = r;
    active_ = {range.top, range.left};
    if (owner_)
        owner_->noteChange(false);
}

void Sheet::setActiveCell(int row, int col)
{
    if (!isValidAddress(row, col))
        return;
    if (!selection_.contains(row, col))
        selection_ = {row, col, row, col};
    active_ = {row, col};
    if (owner_)
        owner_->noteChange(false);
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() : Workbook(std::vector<QString>{QStringLiteral("Φύλλο1")}) {}

Workbook::Workbook(std::vector<QString> sheetNames)
{
    if (sheetNames.empty())
        sheetNames.push_back(QStringLiteral("Φύλλο1"));
    for (auto& name : sheetNames)
        sheets_.push_back(std::make_unique<Sheet>(std::move(name), this));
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
    if (name.isEmpty())
        return SheetNameProblem::Empty;
    if (name.size() > 31)
        return SheetNameProblem::TooLong;
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return SheetNameProblem::ForbiddenCharacter;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return SheetNameProblem::Apostrophe;
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (static_cast<int>(i) != ignoreIndex
            && sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return SheetNameProblem::Taken;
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
    Sheet* activeSheetPtr = sheets_[static_cast<size_t>(active_)].get();
    auto moved = std::move(sheets_[static_cast<size_t>(from)]);
    sheets_.erase(sheets_.begin() + from);
    sheets_.insert(sheets_.begin() + to, std::move(moved));
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[static_cast<size_t>(i)].get() == activeSheetPtr)
            active_ = i;
    noteChange();
    return true;
}

QString Workbook::freeSheetName(const QString& prefix) const
{
    for (int n = 1; n <= sheetCount() + 1; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (indexOfIgnoringCase(candidate) < 0)
            return candidate;
    }
    return prefix + QString::number(sheetCount() + 1);
}

bool Workbook::mustSaveUnderNewName() const
{
    return filePath_.isEmpty() || !lostOnLoad_.empty()
        || !filePath_.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

void Workbook::setModified(bool modified)
{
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
    ++revision_;
    if (listener_)
        listener_();
}

}  // namespace workbook
