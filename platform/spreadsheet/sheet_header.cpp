/*
 * Paints row and column headers from the selection's ranges: a section the selection touches is
 * lit, and one it covers from end to end is also sunken. paintSection() fetches the selection once
 * and passes it to the helpers for this section and its two neighbours. The helpers work on ranges
 * instead of asking about single cells, so their cost follows the number of ranges and not the
 * length of the sheet.
 */
#include "platform/spreadsheet/sheet_header.h"

#include <QCursor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <utility>
#include <vector>

namespace workbook_app {
namespace {

// The sections a range takes in (its columns, for a horizontal header), and how far
// along each of them it reaches (its rows).
std::pair<int, int> sectionsOf(const QItemSelectionRange& range, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? std::pair{range.left(), range.right()} : std::pair{range.top(), range.bottom()};
}

// For rows 2 to 5 of columns 1 to 3, a horizontal header gets sections 1 to 3 and a reach of 2 to
// 5; a vertical one gets the two swapped.
std::pair<int, int> reachOf(const QItemSelectionRange& range, Qt::Orientation orientation)
{
    return sectionsOf(range, orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
}

bool takesIn(const QItemSelectionRange& range, Qt::Orientation orientation, int section)
{
    const auto [first, last] = sectionsOf(range, orientation);
    // An invalid range has bounds of -1, which section -1 would otherwise match.
    return range.isValid() && section >= first && section <= last;
}

}  // namespace

SheetHeaderView::SheetHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // As a table's own headers: a click selects the row or column, and the sections of
    // the selection stand out.
    setSectionsClickable(true);
    setHighlightSections(true);
}

bool SheetHeaderView::sectionIsTouched(const QItemSelection& selection, Qt::Orientation orientation, int section)
{
    return std::any_of(selection.cbegin(), selection.cend(),
                       [&](const QItemSelectionRange& range) { return takesIn(range, orientation, section); });
}

// Joins the reaches of several ranges, so a section selected in pieces counts as whole when the
// pieces leave no gap. With length 10, reaches 0-3, 2-6 and 7-9 raise covered to 4, 7 and 10:
// whole. Reaches 0-3 and 5-9 stop at covered 4, since 5 lies beyond it.
bool SheetHeaderView::sectionIsWhole(const QItemSelection& selection, Qt::Orientation orientation, int section,
                                     int length)
{
    std::vector<std::pair<int, int>> reaches;
    for (const QItemSelectionRange& range : selection)
        if (takesIn(range, orientation, section))
            reaches.push_back(reachOf(range, orientation));
    // The walk needs ascending starts; a later piece met too early would look like a gap.
    std::sort(reaches.begin(), reaches.end());
    int covered = 0;  // the cells of the section before this one are selected
    for (const auto& [first, last] : reaches) {
        if (first > covered)
            break;
        // A range inside an earlier one must not pull the count back: after 0-8, the reach 2-4
        // leaves covered at 9.
        covered = std::max(covered, last + 1);
    }
    // A section without cells would pass the comparison as 0 >= 0, so the length is tested too.
    return length > 0 && covered >= length;
}

bool SheetHeaderView::isWhole(const QItemSelection& selection, int section) const
{
    // paintSection() asks about the neighbours of the end sections as well, for which
    // logicalIndex() gives -1.
    if (section < 0 || section >= count())
        return false;
    const int length =
        orientation() == Qt::Horizontal ? model()->rowCount(rootIndex()) : model()->columnCount(rootIndex());
    return sectionIsWhole(selection, orientation(), section, length);
}

void SheetHeaderView::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    if (!rect.isValid() || !model())
        return;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    const bool underMouse =
        viewport()->underMouse() && logicalIndexAt(viewport()->mapFromGlobal(QCursor::pos())) == section;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (sectionsClickable()) {
        if (underMouse)
            option.state |= QStyle::State_MouseOver;
        if (underMouse && (QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            // A press on this section takes the place of the selection's look while the button is
            // down.
            option.state |= QStyle::State_Sunken;
        } else if (highlightSections()) {
            // The two states add up: with 3 of 10 rows selected a column header gets State_On
            // alone, with all 10 it gets State_Sunken as well.
            if (sectionIsTouched(selection, orientation(), section))
                option.state |= QStyle::State_On;
            if (isWhole(selection, section))
                option.state |= QStyle::State_Sunken;
        }
    }
    option.section = section;
    const QVariant alignment = model()->headerData(section, orientation(), Qt::TextAlignmentRole);
    option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    option.iconAlignment = Qt::AlignVCenter;
    option.text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
    option.textElideMode = textElideMode();

    // Position and neighbours follow the order on screen, which differs from the logical one once
    // sections have been moved.
    const int visual = visualIndex(section);
    const bool first = visual == 0;
    const bool last = visual == count() - 1;
    // In a right-to-left layout the first column stands at the right edge, so the two end
    // positions change places.
    const bool reversed = orientation() == Qt::Horizontal && isRightToLeft();
    if (first && last)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (first)
        option.position = reversed ? QStyleOptionHeader::End : QStyleOptionHeader::Beginning;
    else if (last)
        option.position = reversed ? QStyleOptionHeader::Beginning : QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    const bool previousWhole = isWhole(selection, logicalIndex(visual - 1));
    const bool nextWhole = isWhole(selection, logicalIndex(visual + 1));
    if (previousWhole && nextWhole)
        option.selectedPosition = QStyleOptionHeader::NextAndPreviousAreSelected;
    else if (previousWhole)
        option.selectedPosition = QStyleOptionHeader::PreviousIsSelected;
    else if (nextWhole)
        option.selectedPosition = QStyleOptionHeader::NextIsSelected;
    else
        option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    option.rect = rect;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

}  // namespace workbook_app
