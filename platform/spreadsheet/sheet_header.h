#pragma once
// The row and column headers of the workbook window's table. They show which rows and
// columns the selection takes in as the standard headers do, but work that out from the
// selection's ranges: the standard header asks the selection model whether a column is
// selected, which looks at every row of the column, on every paint.

#include <QHeaderView>

class QItemSelection;

namespace workbook_app {

class SheetHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit SheetHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Whether the selection's ranges take in every cell of the section (a column of a
    // horizontal header, a row of a vertical one), and whether they take in any.
    static bool sectionIsWhole(const QItemSelection& selection, Qt::Orientation orientation, int section, int length);
    static bool sectionIsTouched(const QItemSelection& selection, Qt::Orientation orientation, int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    bool isWhole(const QItemSelection& selection, int section) const;
};

}  // namespace workbook_app
