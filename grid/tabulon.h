#pragma once
// The grid control tabulon: the tabular editing control of every data window.
//
// Counting: row 0 is the header row and column 0 the header column; the data rows
// are 1 … Rows and the data columns 1 … Cols, at most 32767 each.
// Argument order: TextMatrix(row, col), while every per-cell look member
// (CellBackColor and its kin) takes (col, row).
// Repainting: writing cell text (TextMatrix, Text) never repaints, call Refresh after
// a batch; AutoRedraw gates only the repaint after Rows, Cols, AddItem and RemoveItem;
// the per-cell look members and the look properties repaint at once.
// Colours are 32-bit values 0x00BBGGRR; a value with the high bit set is a system
// colour (0x8000000F button face, 0x80000012 button text) taken from the palette; a
// negative cell colour means the grid's own colour.
// Failures: a member given an index outside the grid, a count above 32767 or a value
// it cannot take throws tabulon_error and leaves the grid as it was.
// Events are signals whose by-reference arguments (Cancel, Row, KeyCode …) a handler
// connected directly (the default within one thread) may change, for example
//     connect(grid, &tabulon::BeforeAddRow, this, [](bool& Cancel) { Cancel = true; });
//     connect(grid, &tabulon::AfterEdit, this, [this](qint16& Row, qint16& Col, QString& NewValue) { … });
// Row and column numbers reach the events as 16-bit values.

#include "tabulon_export.h"

#include "grid/cell_array.h"
#include "grid/tabulon_error.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <type_traits>
#include <vector>


class LookupListForm;
class PropertyBag;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;

class TABULON_EXPORT tabulon : public QAbstractScrollArea {
    Q_OBJECT

    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(bool ColHeader READ ColHeader WRITE setColHeader)
    Q_PROPERTY(bool RowHeader READ RowHeader WRITE setRowHeader)
    Q_PROPERTY(int TopRow READ TopRow WRITE setTopRow)
    Q_PROPERTY(int LeftCol READ LeftCol WRITE setLeftCol)
    Q_PROPERTY(bool ShowGrid READ ShowGrid WRITE setShowGrid)
    Q_PROPERTY(bool GridSolid READ GridSolid WRITE setGridSolid)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
    Q_PROPERTY(int GridLineColor READ GridLineColor WRITE setGridLineColor)
    Q_PROPERTY(int Row1 READ Row1 WRITE setRow1)
    Q_PROPERTY(int Col1 READ Col1 WRITE setCol1)
    Q_PROPERTY(int Row2 READ Row2 WRITE setRow2)
    Q_PROPERTY(int Col2 READ Col2 WRITE setCol2)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool AllowSelection READ AllowSelection WRITE setAllowSelection)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BackColorFixed READ BackColorFixed WRITE setBackColorFixed)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int ForeColorFixed READ ForeColorFixed WRITE setForeColorFixed)
    Q_PROPERTY(int FixedStyle READ FixedStyle WRITE setFixedStyle)
    Q_PROPERTY(int SelectionMode READ SelectionMode WRITE setSelectionMode)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setGridFont)
    Q_PROPERTY(QFont FontEdit READ FontEdit WRITE setFontEdit)
    Q_PROPERTY(QFont FontFixed READ FontFixed WRITE setFontFixed)
    Q_PROPERTY(int BackColorBkg READ BackColorBkg WRITE setBackColorBkg)
    Q_PROPERTY(bool AllowUserResizing READ AllowUserResizing WRITE setAllowUserResizing)
    Q_PROPERTY(QString FormatString READ FormatString WRITE setFormatString)
    Q_PROPERTY(bool AutoNewRow READ AutoNewRow WRITE setAutoNewRow)
    Q_PROPERTY(bool UseItemData READ UseItemData WRITE setUseItemData)
    Q_PROPERTY(int ListBoxRows READ ListBoxRows WRITE setListBoxRows)
    Q_PROPERTY(bool SelectText READ SelectText WRITE setSelectText)

public:
    enum tabulonBorderStyleEnum {
        No_Border = 0, Single = 1, Thin_Raised = 2, Thick_Raised = 3,
        Thin_Inset = 4, Thick_Inset = 5, Etched = 6, Bump = 7
    };
    Q_ENUM(tabulonBorderStyleEnum)
    enum FixedStyles { Flat = 0, Fixed3D = 1 };
    Q_ENUM(FixedStyles)
    enum SelectModes { SelectionFree = 0, SelectionByRow = 1, SelectionByCol = 2 };
    Q_ENUM(SelectModes)

    static constexpr qint32 MaxCount = 32767; // rows and columns; events carry 16-bit numbers
    // Cells of the store, header row and column included: each bound alone would
    // still let 32767 × 32767 ask for a billion records.
    static constexpr qint64 MaxCells = qint64(1) << 21;

    explicit tabulon(QWidget* parent = nullptr);
    ~tabulon() override;

    // ---- Shape: rows, columns, current cell, selection --------------------------
    qint32 Rows() const { return m_rows; }
    void setRows(qint32 n);
    qint32 Cols() const { return m_cols; }
    void setCols(qint32 n);
    qint32 Row() const { return m_row; }
    void setRow(qint32 v);
    qint32 Col() const { return m_col; }
    void setCol(qint32 v);
    qint32 TopRow() const { return m_topRow; }
    void setTopRow(qint32 v);
    qint32 LeftCol() const { return m_leftCol; }
    void setLeftCol(qint32 v);
    qint32 Row1() const { return m_row1; }
    void setRow1(qint32 v);
    qint32 Col1() const { return m_col1; }
    void setCol1(qint32 v);
    qint32 Row2() const { return m_row2; }
    void setRow2(qint32 v);
    qint32 Col2() const { return m_col2; }
    void setCol2(qint32 v);
    bool BlockSelected() const { return !(m_row1 == m_row2 && m_col1 == m_col2); }
    bool ColHeader() const { return m_colHeader; }
    void setColHeader(bool v);
    bool RowHeader() const { return m_rowHeader; }
    void setRowHeader(bool v);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool v);
    bool AutoNewRow() const { return m_autoNewRow; }
    void setAutoNewRow(bool v);

    // ---- Cell text -----------------------------------------------------------------
    QString Text() const;                       // the current cell
    void setText(const QString& v);
    QString TextMatrix(qint32 vRow, qint32 vCol) const;
    void setTextMatrix(qint32 vRow, qint32 vCol, const QString& v);

    // ---- Row operations ---------------------------------------------------------------
    void AddItem(const QString& RowData);        // tab-separated fields into columns 1 …
    void RemoveItem(qint16 iRow);                // a data row 1 … Rows
    void Clear();                                // every data row; headers and columns stay
    bool RowEmpty(qint32 iRow) const;            // no data column holds more than blanks

    // ---- Per-cell look, (column, row) -------------------------------------------------
    qint32 CellBackColor(qint32 lThisCol, qint32 lThisRow) const;
    void setCellBackColor(qint32 lThisCol, qint32 lThisRow, qint32 v);
    qint32 CellForeColor(qint32 lThisCol, qint32 lThisRow) const;
    void setCellForeColor(qint32 lThisCol, qint32 lThisRow, qint32 v);
    QString CellFontName(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontName(qint32 lThisCol, qint32 lThisRow, const QString& v);
    bool CellFontBold(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontBold(qint32 lThisCol, qint32 lThisRow, bool v);
    bool CellFontItalic(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontItalic(qint32 lThisCol, qint32 lThisRow, bool v);
    bool CellFontUnderline(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontUnderline(qint32 lThisCol, qint32 lThisRow, bool v);
    bool CellFontStrikeThru(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontStrikeThru(qint32 lThisCol, qint32 lThisRow, bool v);
    qint16 CellFontSize(qint32 lThisCol, qint32 lThisRow) const;
    void setCellFontSize(qint32 lThisCol, qint32 lThisRow, qint16 v);

    // ---- Rows and columns: sizes, alignment, editing ---------------------------------
    qint32 RowHeight(qint32 lThisRow) const;
    void setRowHeight(qint32 lThisRow, qint32 v);
    QVariant RowBookmark(qint32 lThisRow) const;
    void setRowBookmark(qint32 lThisRow, const QVariant& v);
    qint32 ColWidth(qint32 lThisCol) const;
    void setColWidth(qint32 lThisCol, qint32 v); // lThisCol -1: every column
    qint32 ColAlign(qint32 lThisCol) const;      // 0 left, 1 centred, 2 right
    void setColAlign(qint32 lThisCol, qint32 v); // other values are ignored
    qint32 GetColWidth(qint32 lThisCol) const;
    void SetColWidth(qint32 lThisCol, qint32 lNewColWidth);
    bool ColAllowEdit(qint32 iCol) const;
    void setColAllowEdit(qint32 iCol, bool v);
    qint16 ColMask(qint32 iCol) const;           // 0 any, 1 upper case, 2 numeric, 3 date, 4 check box
    void setColMask(qint32 iCol, qint16 v);      // values outside 0 … 4 are ignored

    // ---- Grid lines and appearance ---------------------------------------------------
    bool ShowGrid() const { return m_showGrid; }
    void setShowGrid(bool v);
    bool GridSolid() const { return m_gridSolid; }
    void setGridSolid(bool v);
    qint32 GridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(qint32 v);
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 v);
    qint32 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint32 v);
    bool AllowSelection() const { return m_allowSelection; }
    void setAllowSelection(bool v);
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 v);
    qint32 BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(qint32 v);
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 v);                 // shows at the next repaint
    qint32 ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(qint32 v);
    qint32 FixedStyle() const { return m_fixedStyle; }
    void setFixedStyle(qint32 v);
    qint32 SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(qint32 v);
    bool Enabled() const { return isEnabled(); } // written through QWidget::setEnabled
    QFont Font() const { return m_font; }
    void setGridFont(const QFont& f);            // QWidget::setFont stays the surface's own font
    QFont FontEdit() const { return m_fontEdit; }
    void setFontEdit(const QFont& f);
    QFont FontFixed() const { return m_fontFixed; }
    void setFontFixed(const QFont& f);
    qint32 BackColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(qint32 v);
    bool AllowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(bool v);

    // ---- Recordset binding: a data cell (r, c) shows item (r - 1, c - 1) of the model --
    QAbstractItemModel* Recordset() const { return m_recordset; }
    void setRecordset(QAbstractItemModel* model);
    bool RecordsetBound() const { return m_recordsetBound; }

    // ---- Repaint and scrolling -------------------------------------------------------------
    void Refresh();   // clears the surface, redraws every visible cell, sizes the scroll bars
    // The whole repaints that Refresh has made so far (tests and benchmarks count them).
    quint64 RepaintCount() const { return m_repaintCount; }

    // A repaint batch: while one is open, Refresh only marks the grid, and so do the
    // per-cell look members and the look properties that call it; the end of the
    // outermost batch repaints once, when something was marked. A host shading many
    // cells opens one around the loop:
    //     { tabulon::RepaintBatch batch(grid); for (...) grid.setCellBackColor(c, r, colour); }
    // (Inline over the grid's own members, so that it needs no export of its own.)
    class RepaintBatch {
    public:
        explicit RepaintBatch(tabulon& grid) : m_grid(&grid) { grid.BeginRepaintBatch(); }
        // The grid may have gone with its window while the batch was open.
        ~RepaintBatch()
        {
            if (m_grid)
                m_grid->EndRepaintBatch();
        }
        RepaintBatch(const RepaintBatch&) = delete;
        RepaintBatch& operator=(const RepaintBatch&) = delete;

    private:
        QPointer<tabulon> m_grid;
    };
    bool InRepaintBatch() const { return m_batchDepth > 0; }
    void HChange();   // LeftCol follows the horizontal bar
    void VChange();   // TopRow follows the vertical bar
    void DrawRow(qint32 lThisRow, qint32 Y, bool bDrawHeader = false);
    void DrawCol(qint32 lThisCol, qint32 X, bool bDrawHeader = false);
    void HilightSelection(std::optional<qint32> Row1 = {}, std::optional<qint32> Col1 = {},
                          std::optional<qint32> Row2 = {}, std::optional<qint32> Col2 = {});

    // ---- Format string, lookup lists, cell buttons --------------------------------------
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString& v);
    void AutoSetup(qint32 NRows, qint32 NCols, bool vRowHeader, bool vColHeader,
                   const QString& vFormatString);
    void AddButton(qint16 iCol);
    void RemoveButton(qint16 iCol);
    bool ColHasButton(qint16 iCol) const;
    void AddLookup(qint16 iCol, const QString& Value, qint32 ItemData = 0);
    void RemoveLookupValue(qint16 iCol, const QString& Value);
    void RemoveLookup(qint16 iCol);
    bool ColHasLookup(qint16 iCol) const;
    bool UseItemData() const { return m_useItemData; }
    void setUseItemData(bool v);
    qint32 ListBoxRows() const { return m_listBoxRows; }
    void setListBoxRows(qint32 v);
    bool SelectText() const { return m_selectText; }
    void setSelectText(bool v);
    void ShowAbout();

    // ---- Persisted properties: the values a window keeps for its grid ---------------------
    // WriteProperties writes every key with its default (the bag leaves out a value equal
    // to it); the drop-down values are written at design time only. ReadProperties stops
    // at the first value that does not convert or does not fit, keeps what it read before
    // it and names the key in error; a stored format string that cannot be applied is kept
    // as text but not applied, so that it never stops a window from loading.
    void WriteProperties(PropertyBag& bag, bool designTime = false) const;
    bool ReadProperties(const PropertyBag& bag, QString* error = nullptr);

    // ---- The grid's own handlers, callable by a host. They carry a "Do" prefix because
    // the events of the same names (MouseDown, KeyDown …) are the signals below.
    void DoMouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void DoMouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void DoMouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void DoDblClick();
    void DoKeyDown(qint16& KeyCode, qint16 Shift);
    void EditKeyDown(qint16& KeyCode, qint16& Shift);
    void EditKeyPress(qint16& KeyAscii);

    // The drawing surface (picGrid) as last painted; for tests and tools.
    const QImage& surfaceImage() const { return m_surface; }

signals:
    void Click();                                   // never raised
    void BtnClick(qint16& Col);
    void DblClick();                                // never raised: a double click edits
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void Scroll();
    void BeforeEdit(qint16& Row, qint16& Col, bool& Cancel);
    void AfterEdit(qint16& Row, qint16& Col, QString& NewValue);
    void BeforeAddRow(bool& Cancel);
    void AfterAddRow(qint16& Row);
    void BeforeDeleteRow(qint16& Row, bool& Cancel);
    void AfterDeleteRow(qint16& Row);
    // A persisted property changed through its setter (the host's form is modified).
    void PropertyChanged(const QString& name);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // -- repaint batches (tabulon_scrolling.cpp)
    void BeginRepaintBatch();
    void EndRepaintBatch();

    // -- model (tabulon_model.cpp)
    void applyRowCount(qint32 n);
    void applyColCount(qint32 n);
    void styleCell(qint32 col, qint32 row);
    void clampPositions();
    void checkRow(qint32 row, const char* member) const;
    void checkCol(qint32 col, const char* member) const;
    void checkCell(qint32 col, qint32 row, const char* member) const;
    static void checkCount(qint32 n, const char* member);
    // Refuses a shape whose store would hold more than MaxCells cells.
    static void checkShape(qint64 rows, qint64 cols, const char* member);
    // The rows and columns a format string makes of a grid of rows × cols, checked
    // against every bound; throws what applying it would fail with.
    static std::pair<qint64, qint64> formatStringShape(const QString& format, qint64 rows, qint64 cols);
    static qint16 toInt16(qint32 v, const char* member);
    static qint16 toSize(qint32 v, const char* member); // a row height or column width
    template <typename T>
    T cellLook(qint32 col, qint32 row, T CellRecord::*field, const char* member) const;
    template <typename T>
    void setCellLook(qint32 col, qint32 row, T CellRecord::*field, const std::type_identity_t<T>& v,
                     const char* member);
    // A look property that repaints at once and tells the host its form changed.
    template <typename T>
    void setRepaintedProperty(T& field, const std::type_identity_t<T>& v, const char* name)
    {
        field = v;
        Refresh();
        notifyChanged(name);
    }
    bool AppendAutoNewRow();
    void notifyChanged(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }

    // -- drawing (tabulon_drawing.cpp)
    struct CellPos { bool beyond; qint32 x; qint32 y; };
    CellPos GetCellPos(qint32 row, qint32 col);
    void DrawCell(qint32 row, qint32 col, qint32 x, qint32 y, qint32 w, qint32 h);
    void DrawButtonCell(qint32 x, qint32 y, qint32 w, qint32 h, qint16 state);
    void DrawCheckBox(qint32 x, qint32 y, qint32 size, bool checked, QRgb cellRgb);
    std::function<void(int, int, int, int, QRgb)> surfaceFill();
    void DrawEdgeOnSurface(qint32 x1, qint32 y1, qint32 x2, qint32 y2, int border, int sides);
    void DrawCellText(const CellRecord& cell, qint32 row, qint32 col, const QString& text,
                      qint32 x, qint32 y, qint32 w, qint32 h);
    QString cellDisplayText(qint32 row, qint32 col) const;
    void PaintGrid(bool drawHeaderRow);
    void UpdatePageSteps();
    template <typename SizeOf>
    qint32 spansThatFit(qint32 start, qint32 first, qint32 count, qint32 last, SizeOf sizeOf) const;
    void DrawGridLines(std::optional<qint32> r1 = {}, std::optional<qint32> c1 = {},
                       std::optional<qint32> r2 = {}, std::optional<qint32> c2 = {});
    void DrawRangeFrame(std::optional<qint32> r1 = {}, std::optional<qint32> c1 = {},
                        std::optional<qint32> r2 = {}, std::optional<qint32> c2 = {});
    void ShowCurrentCell(std::optional<qint32> row = {}, std::optional<qint32> col = {});
    void RedrawCurrentCell();
    void FillArea(qint32 x, qint32 y, qint32 w, qint32 h, qint32 colour);
    void FillRgb(qint32 x, qint32 y, qint32 w, qint32 h, QRgb rgb);
    void DrawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 colour, bool dotted = false);
    void DrawBox(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 colour);
    void InvertRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    void DrawFocusRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    void PaintScrollCorner();
    void refreshSurface();
    QPainter& textPainter();
    void endTextPainter();
    QRgb rgbOf(qint32 colour) const;
    QRgb headerRgbOf(qint32 colour) const;  // in the active colours, whatever the state
    qint32 rowH(qint32 row) const;   // safe for any index: painting never throws
    qint32 colW(qint32 col) const;
    qint32 surfaceWidth() const { return m_surface.width(); }
    qint32 surfaceHeight() const { return m_surface.height(); }

    // -- scrolling and layout (tabulon_scrolling.cpp)
    void layoutParts();
    void paintBorder();
    void onVerticalBar(int value);
    void onHorizontalBar(int value);
    void StoreAndCloseEditor();
    void setBarRange(QScrollBar* bar, qint32 count);

    // -- editing and keys (tabulon_keyboard.cpp)
    void BeginEdit(qint16 keyAscii);
    void CloseVisibleEditor();
    void DropEditOfRemovedCell();
    void raiseAfterEdit(); // AfterEdit for the current cell with its stored text
    void storeEditorText();
    void EndEditorEdit(bool keepText, bool showCell);
    void CommitEdit();
    void EndEditBeforeMove();
    void ToggleCheckBox();
    bool MoveByArrow(qint16 keyCode);
    bool ApplyColumnMask(QKeyEvent* e);
    // A pasted or dropped text through the mask of the current column; false (and a
    // beep) when the mask refuses it. -1 from maskOfEditedColumn: no column.
    qint16 maskOfEditedColumn() const;
    bool InsertThroughMask(qint16 mask, const QString& text);
    bool DropThroughMask(QDropEvent* e);
    bool PasteSelectionThroughMask(const QMouseEvent* e);
    void ApplyMaskToComposedText(QInputMethodEvent* e);
    void hideEditor();     // hidden and sent to the back; its focus passes to the surface

    // -- mouse (tabulon_mouse.cpp)
    void BuildColBoundaries();
    qint32 RowFromY(float Y) const;
    qint32 ColFromX(float X) const;
    void InvertSelectionPicture();
    void ReleasePressedHeaders();
    void DrawHeaderCell(qint32 row, qint32 col);
    void PressHeader(qint32 row, qint32 col);
    void PressOnDataCell(qint16 Button, qint16 Shift, qint32 r, qint32 c);
    void PressOnHeader(qint32 r, qint32 c);
    void DragSelection(float X, float Y);
    void TrackSizingPointer(float X, float Y);
    void setSizingPointer(bool sizing);
    static qint16 buttonCode(Qt::MouseButtons b);
    template <typename Handler, typename Event>
    void handleMouse(QMouseEvent* e, Qt::MouseButtons buttons, Handler handler, Event hostEvent);
    static qint16 shiftCode(Qt::KeyboardModifiers m);

    // -- lookup lists and cell buttons (tabulon_lookup.cpp)
    void PlaceCellButtons();
    void HideCellButtons();
    void RemoveAllLookups();
    void OpenLookupList(qint16 keyAscii);
    void HideLookupList();
    void ChooseLookupItem(int index);
    void CancelLookupList();
    void LookupListLostFocus();
    LookupListForm& LookupList();
    void DestroyLookupList();
    friend class LookupListForm;

    // -- format string (format_string.cpp)
    void ApplyFormatString(const QString& format);

    // -- model state
    clsCellArray m_store;
    qint32 m_rows = 0;
    qint32 m_cols = 0;
    qint32 m_row = 1, m_col = 1, m_topRow = 1, m_leftCol = 1;
    qint32 m_row1 = 1, m_col1 = 1, m_row2 = 1, m_col2 = 1;
    bool m_autoRedraw = false;
    bool m_autoNewRow = false;
    bool m_colHeader = true;
    bool m_rowHeader = true;
    std::vector<qint16> m_rowHeight;       // 0 … max(Rows, 1)
    std::vector<QVariant> m_rowBookmark;
    std::vector<qint16> m_colWidth;        // 0 … max(Cols, 1)
    std::vector<qint16> m_colAlign;
    std::vector<bool> m_colAllowEdit;
    std::vector<qint16> m_colMask;

    // -- appearance
    bool m_showGrid = true;
    bool m_gridSolid = true;
    qint32 m_gridLineColor = 0xC0C0C0;
    qint16 m_borderStyle = 1;
    qint16 m_mousePointer = 0;
    bool m_allowSelection = true;
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_backColorFixed = 0xC0C0C0;
    qint32 m_foreColor = qint32(0x80000012u);
    qint32 m_foreColorFixed = qint32(0x80000012u);
    qint16 m_fixedStyle = Fixed3D;
    qint16 m_selectionMode = SelectionFree;
    QFont m_font, m_fontEdit, m_fontFixed;
    qint32 m_backColorBkg = 0x808080;
    bool m_allowUserResizing = true;
    bool m_ownEnabled = true;              // the grid's own Enabled, apart from its parents
    QPointer<QAbstractItemModel> m_recordset;
    bool m_recordsetBound = false;

    // -- drawing state
    QImage m_surface;                      // the retained image of picGrid
    QPainter m_painter;                    // text painter on m_surface, begun on demand
    quint8 m_cellGap = 1;
    qint32 m_drawnRight = 0, m_drawnBottom = 0;
    bool m_hScrollNeeded = false, m_vScrollNeeded = false;
    int m_batchDepth = 0;                  // open repaint batches
    bool m_batchMarked = false;            // a Refresh was asked for inside them
    quint64 m_repaintCount = 0;
    qint32 m_pageCols = 0, m_pageRows = 0; // the bars' page steps, from the last repaint

    // -- constituent controls
    QScrollBar* scrVertical = nullptr;
    QScrollBar* scrHorizontal = nullptr;
    QLineEdit* txtEdit = nullptr;
    QWidget* picSizer = nullptr;
    QToolButton* cmdLookup = nullptr;
    QToolButton* cmdButton = nullptr;

    // -- editing, mouse, lookup state
    bool m_editOpen = false;
    bool m_editInList = false;             // the open edit is in the drop-down list
    bool m_selectText = false;
    bool m_mouseIsDown = false, m_headerClick = false;
    bool m_headerColPress = false, m_headerRowPress = false;
    bool m_sizingCol = false;
    qint32 m_sizingBoundary = -1;
    std::vector<qint32> m_colBoundaries;
    QTimer* m_dragRepeat = nullptr;        // repeats the drag step while held outside the cells
    float m_dragX = 0, m_dragY = 0;
    struct clsLookup { qint16 Column; QString Value; qint32 ItemData; };
    std::vector<clsLookup> m_lookupValues;
    // The drop-down list, made when first opened; a child window of the grid.
    LookupListForm* m_lookupForm = nullptr;
    std::vector<qint16> m_buttonColumns;
    bool m_useItemData = false;
    qint16 m_listBoxRows = 6;
    QString m_formatString;
};
