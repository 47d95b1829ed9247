// Reads .xlsx, .ods and .csv files with liborcus into a workbook.
//
// liborcus hands the file's content to an import factory; ours fills the workbook
// model directly and notes every kind of content that the model cannot keep, so
// that the user is told at load and the file is never overwritten with less.

#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/cell_input.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <orcus/exception.hpp>
#include <orcus/measurement.hpp>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <set>
#include <unordered_map>

namespace workbook {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// What the loader could not keep, each kind named once.
class LossNotes {
public:
    void add(const QString& what) { notes_.insert(what); }
    std::vector<QString> list() const { return {notes_.begin(), notes_.end()}; }

private:
    std::set<QString> notes_;
};

ColourNumber colourNumber(ss::color_elem_t red, ss::color_elem_t green, ss::color_elem_t blue)
{
    return ColourNumber(red) | (ColourNumber(green) << 8) | (ColourNumber(blue) << 16);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class SharedStrings final : public iface::import_shared_strings {
public:
    const QString& at(size_t index) const
    {
        static const QString empty;
        return index < strings_.size() ? strings_[index] : empty;
    }

    size_t append(std::string_view s) override
    {
        strings_.push_back(fromUtf8(s));
        return strings_.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        const std::string key(s);
        auto it = index_.find(key);
        if (it != index_.end())
            return it->second;
        const size_t id = append(s);
        index_.emplace(key, id);
        return id;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_.append(s); }
    size_t commit_segments() override
    {
        const size_t id = append(segments_);
        segments_.clear();
        return id;
    }

private:
    std::vector<QString> strings_;
    std::unordered_map<std::string, size_t> index_;
    std::string segments_;
};

// The style tables of the file, reduced to what a cell format can hold, plus the
// reasons why a cell format loses something.
class Styles final : public iface::import_styles {
public:
    struct Font {
        bool bold = false;
        bool italic = false;
        std::optional<ColourNumber> colour;
        std::string name;
        double size = 0;
        bool decorated = false;  // underline or strike-through
    };
    struct Fill {
        ss::fill_pattern_t pattern = ss::fill_pattern_t::none;
        std::optional<ColourNumber> fg, bg;
    };
    struct Border {
        bool bottom = false;
        bool others = false;
    };
    struct Xf {
        size_t font = 0, fill = 0, border = 0, numberFormat = 0;
        ss::hor_alignment_t align = ss::hor_alignment_t::unknown;
    };

    // The cell format of xf, and what it could not keep added to notes.
    CellFormat resolve(size_t xfIndex, LossNotes& notes) const
    {
        CellFormat format;
        if (xfIndex >= xfs_.size())
            return format;
        const Xf& xf = xfs_[xfIndex];
        if (xf.font < fonts_.size()) {
            const Font& font = fonts_[xf.font];
            format.bold = font.bold;
            format.italic = font.italic;
            format.fontColour = font.colour;
            if (font.decorated)
                notes.add(QStringLiteral("υπογραμμίσεις και διακριτές γραμμές γραμμάτων"));
            if (!fonts_.empty() && xf.font != 0
                && (font.name != fonts_[0].name || font.size != fonts_[0].size))
                notes.add(QStringLiteral("γραμματοσειρές και μεγέθη γραμμάτων"));
        }
        if (xf.fill < fills_.size()) {
            const Fill& fill = fills_[xf.fill];
            if (fill.pattern == ss::fill_pattern_t::solid) {
                format.fillColour = fill.fg ? fill.fg : fill.bg;
                if (!format.fillColour)
                    notes.add(QStringLiteral("χρώματα θέματος"));
            }
            else if (fill.pattern != ss::fill_pattern_t::none)
                notes.add(QStringLiteral("μοτίβα γεμίσματος"));
        }
        if (xf.border < borders_.size()) {
            format.bottomBorder = borders_[xf.border].bottom;
            if (borders_[xf.border].others)
                notes.add(QStringLiteral("περιγράμματα εκτός από το κάτω"));
        }
        if (xf.numberFormat != 0) {
            const bool known = xf.numberFormat < numberFormats_.size();
            const std::string code = known ? numberFormats_[xf.numberFormat] : std::string();
            if (!known || (code != "General" && !code.empty()))
                notes.add(QStringLiteral("μορφές αριθμών"));
        }
        switch (xf.align) {
        case ss::hor_alignment_t::left: format.align = HAlign::Left; break;
        case ss::hor_alignment_t::center: format.align = HAlign::Centre; break;
        case ss::hor_alignment_t::right: format.align = HAlign::Right; break;
        case ss::hor_alignment_t::unknown: break;
        default: notes.add(QStringLiteral("στοιχίσεις εκτός από αριστερά, κέντρο, δεξιά"));
        }
        return format;
    }

    // fonts
    void set_font_count(size_t) override {}
    void set_font_bold(bool b) override { font_.bold = b; }
    void set_font_italic(bool b) override { font_.italic = b; }
    void set_font_name(std::string_view s) override { font_.name = s; }
    void set_font_size(double point) override { font_.size = point; }
    void set_font_underline(ss::underline_t e) override
    {
        if (e != ss::underline_t::none)
            font_.decorated = true;
    }
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override
    {
        font_.colour = colourNumber(r, g, b);
    }
    void set_strikethrough_style(ss::strikethrough_style_t s) override
    {
        if (s != ss::strikethrough_style_t::none)
            font_.decorated = true;
    }
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    size_t commit_font() override { return commit(fonts_, font_); }

    // fills
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t fp) override { fill_.pattern = fp; }
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override
    {
        fill_.fg = colourNumber(r, g, b);
    }
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override
    {
        fill_.bg = colourNumber(r, g, b);
    }
    size_t commit_fill() override { return commit(fills_, fill_); }

    // borders
    void set_border_count(size_t) override {}
    void set_border_style(ss::border_direction_t dir, ss::border_style_t style) override
    {
        if (style == ss::border_style_t::none || style == ss::border_style_t::unknown)
            return;
        if (dir == ss::border_direction_t::bottom)
            border_.bottom = true;
        else
            border_.others = true;
    }
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return commit(borders_, border_); }

    // protection
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return protections_++; }

    // number formats: kept by their index and, for the built-in "General", by id 0
    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t id) override { numberFormatId_ = id; }
    void set_number_format_code(std::string_view s) override { numberFormatCode_ = s; }
    size_t commit_number_format() override
    {
        numberFormats_.push_back(numberFormatId_ == 0 && numberFormatCode_.empty() ? "General" : numberFormatCode_);
        numberFormatId_ = 0;
        numberFormatCode_.clear();
        return numberFormats_.size() - 1;
    }

    // cell formats
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t index) override { xf_.font = index; }
    void set_xf_fill(size_t index) override { xf_.fill = index; }
    void set_xf_border(size_t index) override { xf_.border = index; }
    void set_xf_protection(size_t) override {}
    void set_xf_number_format(size_t index) override { xf_.numberFormat = index; }
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t align) override { xf_.align = align; }
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    size_t commit_cell_xf() override { return commit(xfs_, xf_); }
    size_t commit_cell_style_xf() override { return discard(styleXfs_); }
    size_t commit_dxf() override { return discard(dxfs_); }

    // named cell styles
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return cellStyles_++; }

private:
    template <typename T>
    static size_t commit(std::vector<T>& table, T& pending)
    {
        table.push_back(pending);
        pending = T{};
        return table.size() - 1;
    }
    // Cell-style and differential formats are not kept; their pending xf is dropped.
    size_t discard(size_t& counter)
    {
        xf_ = Xf{};
        return counter++;
    }

    Font font_;
    Fill fill_;
    Border border_;
    Xf xf_;
    size_t numberFormatId_ = 0;
    std::string numberFormatCode_;
    std::vector<Font> fonts_;
    std::vector<Fill> fills_;
    std::vector<Border> borders_;
    std::vector<Xf> xfs_;
    std::vector<std::string> numberFormats_;
    size_t protections_ = 0, styleXfs_ = 0, dxfs_ = 0, cellStyles_ = 0;
};

class SheetImport;

class SheetView final : public iface::import_sheet_view {
public:
    explicit SheetView(SheetImport& sheet) : sheet_(sheet) {}
    void set_sheet_active() override;
    void set_split_pane(double, double, const ss::address_t&, ss::sheet_pane_t) override {}
    void set_frozen_pane(ss::col_t, ss::row_t, const ss::address_t&, ss::sheet_pane_t) override {}
    void set_selected_range(ss::sheet_pane_t pane, ss::range_t range) override;

private:
    SheetImport& sheet_;
};

class SheetProperties final : public iface::import_sheet_properties {
public:
    SheetProperties(Sheet& sheet, LossNotes& notes) : sheet_(sheet), notes_(notes) {}
    void set_column_width(ss::col_t col, double width, orcus::length_unit_t unit) override
    {
        double characters = width;
        if (unit == orcus::length_unit_t::xlsx_column_digit) {
            // The file's width includes the cell padding of 5 pixels at 7 pixels per
            // character; the spreadsheet reports the width without it.
            const double pixels = std::round(width * 7);
            characters = pixels > 12 ? (pixels - 5) / 7 : pixels / 12;
        } else {
            try {
                // About 5.25 points per character of the default font.
                characters = orcus::convert(width, unit, orcus::length_unit_t::point) / 5.25;
            } catch (const std::exception&) {
                return;
            }
        }
        sheet_.setColumnWidth(col + 1, characters);
    }
    void set_column_hidden(ss::col_t, bool hidden) override
    {
        if (hidden)
            notes_.add(QStringLiteral("κρυφές στήλες"));
    }
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(ss::row_t, bool hidden) override
    {
        if (hidden)
            notes_.add(QStringLiteral("κρυφές γραμμές"));
    }
    void set_merge_cell_range(const ss::range_t&) override { notes_.add(QStringLiteral("συγχωνευμένα κελιά")); }

private:
    Sheet& sheet_;
    LossNotes& notes_;
};

// A formula's cached result is kept as the cell's value; the formula itself is not.
class Formula final : public iface::import_formula {
public:
    Formula(Sheet& sheet, LossNotes& notes) : sheet_(sheet), notes_(notes) {}
    void set_position(ss::row_t row, ss::col_t col) override
    {
        row_ = row + 1;
        col_ = col + 1;
        result_ = CellValue{};
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { result_ = fromUtf8(value); }
    void set_result_value(double value) override { result_ = value; }
    void set_result_bool(bool value) override { result_ = value ? 1.0 : 0.0; }
    void set_result_empty() override { result_ = CellValue{}; }
    void commit() override
    {
        notes_.add(QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)"));
        sheet_.setValue(row_, col_, result_);
    }

private:
    Sheet& sheet_;
    LossNotes& notes_;
    int row_ = 1, col_ = 1;
    CellValue result_;
};

class ArrayFormula final : public iface::import_array_formula {
public:
    ArrayFormula(Sheet& sheet, LossNotes& notes) : sheet_(sheet), notes_(notes) {}
    void set_range(const ss::range_t&) override {}
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override
    {
        sheet_.setValue(row + 1, col + 1, fromUtf8(value));
    }
    void set_result_value(ss::row_t row, ss::col_t col, double value) override
    {
        sheet_.setValue(row + 1, col + 1, value);
    }
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        sheet_.setValue(row + 1, col + 1, value ? 1.0 : 0.0);
    }
    void set_result_empty(ss::row_t, ss::col_t) override {}
    void commit() override { notes_.add(QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)")); }

private:
    Sheet& sheet_;
    LossNotes& notes_;
};

struct PendingFormat {
    int top, left, bottom, right;
    size_t xf;
};

class SheetImport final : public iface::import_sheet {
public:
    SheetImport(Sheet& sheet, int index, const SharedStrings& strings, LossNotes& notes, bool typedCells)
        : sheet(sheet), index(index), strings_(strings), notes_(notes), typedCells_(typedCells),
          view_(*this), properties_(sheet, notes), formula_(sheet, notes), arrayFormula_(sheet, notes)
    {
    }

    Sheet& sheet;
    const int index;
    bool active = false;
    std::optional<CellRange> selection;
    std::vector<PendingFormat> formats;

    iface::import_sheet_view* get_sheet_view() override { return &view_; }
    iface::import_sheet_properties* get_sheet_properties() override { return &properties_; }
    iface::import_formula* get_formula() override { return &formula_; }
    iface::import_array_formula* get_array_formula() override { return &arrayFormula_; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        const QString text = fromUtf8(s);
        if (text.isEmpty())
            return;
        // Plain text files carry no types: a cell that reads as a number with "."
        // becomes a number, anything else stays text.
        if (typedCells_) {
            if (const auto number = parseCellNumber(text, nullptr)) {
                sheet.setValue(row + 1, col + 1, *number);
                return;
            }
        }
        sheet.setValue(row + 1, col + 1, text);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        sheet.setValue(row + 1, col + 1, strings_.at(sindex));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { sheet.setValue(row + 1, col + 1, value); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        notes_.add(QStringLiteral("λογικές τιμές (κρατήθηκαν ως 1 και 0)"));
        sheet.setValue(row + 1, col + 1, value ? 1.0 : 0.0);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        notes_.add(QStringLiteral("ημερομηνίες (κρατήθηκαν ως κείμενο)"));
        const QDateTime moment(QDate(year, month, day), QTime(hour, minute, static_cast<int>(second)));
        sheet.setValue(row + 1, col + 1, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override
    {
        formats.push_back({row + 1, col + 1, row + 1, col + 1, xf});
    }
    void set_format(ss::row_t row_start, ss::col_t col_start, ss::row_t row_end, ss::col_t col_end,
                    size_t xf) override
    {
        formats.push_back({row_start + 1, col_start + 1, row_end + 1, col_end + 1, xf});
    }
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override
    {
        const CellValue value = sheet.value(src_row + 1, src_col + 1);
        const CellFormat format = sheet.format(src_row + 1, src_col + 1);
        for (ss::row_t r = 1; r <= range_size && src_row + 1 + r <= kMaxRows; ++r) {
            sheet.setValue(src_row + 1 + r, src_col + 1, value);
            sheet.setFormat(src_row + 1 + r, src_col + 1, format);
        }
    }
    ss::range_size_t get_sheet_size() const override { return {kMaxRows, kMaxCols}; }

private:
    const SharedStrings& strings_;
    LossNotes& notes_;
    bool typedCells_;
    SheetView view_;
    SheetProperties properties_;
    Formula formula_;
    ArrayFormula arrayFormula_;
};

void SheetView::set_sheet_active() { sheet_.active = true; }

void SheetView::set_selected_range(ss::sheet_pane_t pane, ss::range_t range)
{
    if (pane != ss::sheet_pane_t::top_left && pane != ss::sheet_pane_t::unspecified)
        return;
    sheet_.selection = CellRange{range.first.row + 1, range.first.column + 1, range.last.row + 1,
                                 range.last.column + 1};
}

class GlobalSettings final : public iface::import_global_settings {
public:
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { grammar_ = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}

private:
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::xlsx;
};

// Cell addresses in A1 form ("$B$7", "A1:C3", "Sheet!A1"), as the xlsx reader hands
// them over for selections and ranges.
class ReferenceResolver final : public iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        const size_t bang = address.rfind('!');
        if (bang != std::string_view::npos)
            address.remove_prefix(bang + 1);
        ss::src_address_t result{0, 0, 0};
        long long col = 0, row = 0;
        for (const char ch : address) {
            if (ch == '$')
                continue;
            if (ch >= 'A' && ch <= 'Z')
                col = std::min<long long>(col * 26 + (ch - 'A' + 1), kMaxCols);
            else if (ch >= 'a' && ch <= 'z')
                col = std::min<long long>(col * 26 + (ch - 'a' + 1), kMaxCols);
            else if (ch >= '0' && ch <= '9')
                row = std::min<long long>(row * 10 + (ch - '0'), kMaxRows);
            else
                throw orcus::general_error("invalid cell address");
        }
        result.row = static_cast<ss::row_t>(std::max(row, 1LL) - 1);
        result.column = static_cast<ss::col_t>(std::max(col, 1LL) - 1);
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto single = resolve_address(range);
            return {single, single};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory final : public iface::import_factory {
public:
    explicit Factory(bool typedCells) : typedCells_(typedCells) {}

    iface::import_global_settings* get_global_settings() override { return &settings_; }
    iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    iface::import_styles* get_styles() override { return &styles_; }
    iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &resolver_;
    }

    iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
    {
        names_.push_back(fromUtf8(name));
        scratch_.push_back(std::make_unique<Sheet>(names_.back()));
        sheets_.push_back(std::make_unique<SheetImport>(*scratch_.back(), static_cast<int>(sheets_.size()),
                                                        strings_, notes, typedCells_));
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override
    {
        const QString wanted = fromUtf8(name);
        for (auto& sheet : sheets_)
            if (sheet->sheet.name() == wanted)
                return sheet.get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < sheets_.size() ? sheets_[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    }
    void finalize() override {}

    // Moves the imported sheets into a workbook, applying the cell formats.
    std::unique_ptr<Workbook> build()
    {
        auto book = std::make_unique<Workbook>(names_.empty() ? std::vector<QString>{} : names_);
        for (size_t i = 0; i < sheets_.size(); ++i) {
            SheetImport& imported = *sheets_[i];
            Sheet& target = book->sheet(static_cast<int>(i));
            copyCells(*scratch_[i], target);
            applyFormats(imported, target);
            for (const auto& [col, width] : scratch_[i]->columnWidths())
                target.setColumnWidth(col, width);
            if (imported.selection)
                target.select(*imported.selection);
            if (imported.active)
                book->activate(static_cast<int>(i));
        }
        book->setModified(false);
        return book;
    }

    LossNotes notes;

private:
    static void copyCells(const Sheet& from, Sheet& to)
    {
        const int rows = from.usedRows();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= from.rowWidth(r); ++c)
                if (const Cell* cell = from.cell(r, c); cell && cell->hasValue())
                    to.setValue(r, c, cell->value);
    }

    // Formats of single cells and small ranges go to every cell; a large range (a
    // whole column's style in an .ods) only to the cells that hold a value.
    void applyFormats(const SheetImport& imported, Sheet& target)
    {
        constexpr long long kLargeRange = 100000;
        for (const PendingFormat& f : imported.formats) {
            const CellFormat format = styles_.resolve(f.xf, notes);
            const long long cells = static_cast<long long>(f.bottom - f.top + 1) * (f.right - f.left + 1);
            const int bottom = cells > kLargeRange ? std::min(f.bottom, target.usedRows()) : f.bottom;
            for (int r = f.top; r <= bottom; ++r)
                for (int c = f.left; c <= f.right; ++c) {
                    if (cells > kLargeRange && (c > target.rowWidth(r) || !target.cell(r, c)->hasValue()))
                        continue;
                    target.setFormat(r, c, format);
                }
        }
    }

    bool typedCells_;
    GlobalSettings settings_;
    SharedStrings strings_;
    Styles styles_;
    ReferenceResolver resolver_;
    std::vector<QString> names_;
    std::vector<std::unique_ptr<Sheet>> scratch_;
    std::vector<std::unique_ptr<SheetImport>> sheets_;
};

// Parts of an .xlsx package that no import call reports: look for their entries in
// the zip directory, whose file names are stored uncompressed.
void noteUnreadParts(const QByteArray& bytes, LossNotes& notes)
{
    if (bytes.contains("xl/charts/") || bytes.contains("xl/drawings/"))
        notes.add(QStringLiteral("γραφήματα και σχέδια"));
    if (bytes.contains("xl/comments"))
        notes.add(QStringLiteral("σχόλια κελιών"));
    if (bytes.contains("xl/pivotTables/"))
        notes.add(QStringLiteral("συγκεντρωτικοί πίνακες"));
    if (bytes.contains("xl/vbaProject"))
        notes.add(QStringLiteral("μακροεντολές"));
}

// Marks in a part's XML of content that the import calls pass over in silence.
struct PartMark {
    std::string_view mark;
    const char16_t* note;
};

constexpr PartMark kSheetMarks[] = {
    {"<hyperlink", u"υπερσύνδεσμοι"},
    {"<autoFilter", u"αυτόματα φίλτρα"},
    {"<dataValidation", u"κανόνες επικύρωσης δεδομένων"},
    {"<conditionalFormatting", u"μορφοποίηση υπό όρους"},
    {"<tablePart", u"πίνακες"},
    {"<sheetProtection", u"προστασία φύλλων"},
    {"<pane ", u"σταθεροποιημένα ή διαιρεμένα τμήματα"},
    {"<rPr", u"μορφές μέσα στο κείμενο ενός κελιού"},
};
constexpr PartMark kWorkbookMarks[] = {
    {"<definedName", u"ονομασμένες περιοχές"},
    {"state=\"hidden\"", u"κρυφά φύλλα"},
    {"state=\"veryHidden\"", u"κρυφά φύλλα"},
    {"<workbookProtection", u"προστασία φύλλων"},
};
constexpr PartMark kStringMarks[] = {
    {"<rPr", u"μορφές μέσα στο κείμενο ενός κελιού"},
};

template <size_t N>
void notePartMarks(std::string_view xml, const PartMark (&marks)[N], LossNotes& notes)
{
    for (const PartMark& m : marks)
        if (xml.find(m.mark) != std::string_view::npos)
            notes.add(QString::fromUtf16(m.note));
}

// The part of xml from the element <name to its end tag; empty when it is missing.
std::string_view elementOf(std::string_view xml, std::string_view name)
{
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    const size_t begin = xml.find(open);
    if (begin == std::string_view::npos)
        return {};
    const size_t end = xml.find(close, begin);
    return xml.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// Whether an element of xml has the attribute with a value other than its defaults,
// as a column element that carries a cell format other than the default one (0).
bool hasAttributeOtherThan(std::string_view xml, std::string_view attribute,
                           std::initializer_list<std::string_view> defaults)
{
    const std::string key = " " + std::string(attribute) + "=\"";
    for (size_t at = xml.find(key); at != std::string_view::npos; at = xml.find(key, at + 1)) {
        const std::string_view rest = xml.substr(at + key.size());
        const std::string_view value = rest.substr(0, rest.find('"'));
        if (std::find(defaults.begin(), defaults.end(), value) == defaults.end())
            return true;
    }
    return false;
}

// Text layout of cell formats that the workbook does not keep: wrapping, vertical
// alignment other than bottom, indents and rotation.
bool hasTextLayout(std::string_view cellFormats)
{
    return hasAttributeOtherThan(cellFormats, "wrapText", {"0", "false"})
        || hasAttributeOtherThan(cellFormats, "vertical", {"bottom"})
        || hasAttributeOtherThan(cellFormats, "indent", {"0"})
        || hasAttributeOtherThan(cellFormats, "textRotation", {"0"});
}

// Reads the package's workbook, sheet, style and string parts and notes the content
// that the workbook does not keep although no import call reported it, so that a
// save cannot overwrite the file with less.
void noteSilentlyDroppedContent(const QByteArray& bytes, LossNotes& notes)
{
    try {
        orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              static_cast<size_t>(bytes.size()));
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> buffer;
        const size_t count = archive.get_file_entry_count();
        for (size_t i = 0; i < count; ++i) {
            const std::string_view name = archive.get_file_entry_name(i);
            const bool sheet = name.substr(0, 14) == "xl/worksheets/" && name.size() > 18
                && name.substr(name.size() - 4) == ".xml";
            const bool book = name == "xl/workbook.xml";
            const bool styles = name == "xl/styles.xml";
            const bool strings = name == "xl/sharedStrings.xml";
            if (!(sheet || book || styles || strings) || !archive.read_file_entry(name, buffer))
                continue;
            const std::string_view xml(reinterpret_cast<const char*>(buffer.data()), buffer.size());
            if (sheet) {
                notePartMarks(xml, kSheetMarks, notes);
                if (hasAttributeOtherThan(xml, "customHeight", {"0", "false"}))
                    notes.add(QStringLiteral("ύψη γραμμών"));
                // Formats given to whole rows or columns reach no import call.
                if (hasAttributeOtherThan(xml, "customFormat", {"0", "false"})
                    || hasAttributeOtherThan(elementOf(xml, "cols"), "style", {"0"}))
                    notes.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
            }
            else if (book)
                notePartMarks(xml, kWorkbookMarks, notes);
            else if (strings)
                notePartMarks(xml, kStringMarks, notes);
            else {
                if (hasTextLayout(elementOf(xml, "cellXfs")))
                    notes.add(QStringLiteral("αναδίπλωση, κάθετη στοίχιση, εσοχή και περιστροφή κειμένου"));
                // Fonts coloured by the theme: the workbook keeps only colours given as
                // numbers. The theme's text colour 1 is the automatic colour, which every
                // default font carries.
                if (hasAttributeOtherThan(elementOf(xml, "fonts"), "theme", {"1"}))
                    notes.add(QStringLiteral("χρώματα θέματος"));
            }
        }
    } catch (const std::exception&) {
        // The package was read by the import already; a part that cannot be read
        // again here counts as content that may be lost.
        notes.add(QStringLiteral("μέρη του αρχείου που δεν διαβάστηκαν"));
    }
}

}  // namespace

LoadResult loadWorkbook(const QString& path)
{
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Το αρχείο '%1' δεν ανοίγει.").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const std::string_view stream(bytes.constData(), static_cast<size_t>(bytes.size()));
    const auto* blob = reinterpret_cast<const unsigned char*>(bytes.constData());
    const bool isCsv = QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;

    Factory factory(isCsv);
    try {
        if (orcus::orcus_xlsx::detect(blob, static_cast<size_t>(bytes.size()))) {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(stream);
            noteUnreadParts(bytes, factory.notes);
            noteSilentlyDroppedContent(bytes, factory.notes);
        } else if (orcus::orcus_ods::detect(blob, static_cast<size_t>(bytes.size()))) {
            orcus::orcus_ods filter(&factory);
            filter.read_stream(stream);
        } else if (isCsv) {
            orcus::orcus_csv filter(&factory);
            filter.read_stream(stream);
        } else {
            result.error = QStringLiteral("Το αρχείο '%1' δεν είναι βιβλίο εργασίας .xlsx, .ods ή .csv.").arg(path);
            return result;
        }
    } catch (const std::exception& e) {
        result.error = QStringLiteral("Το αρχείο '%1' δεν διαβάστηκε: %2").arg(path, QString::fromUtf8(e.what()));
        return result;
    }
    result.book = factory.build();
    result.lost = factory.notes.list();
    result.book->setFilePath(QFileInfo(path).absoluteFilePath());
    result.book->setLostOnLoad(result.lost);
    result.book->setModified(false);
    return result;
}

}  // namespace workbook
