// Every text of every window and dialog fits its control in the desktop's font: the
// labels, check boxes and option buttons, and the grids' column headers, measured by
// the font's metrics against the control's width, in each mode a window's toolbar
// switches to.

#include "controls/textbox/morvexbox.h"
#include "core/messages.h"
#include "exchange/cad/tools/cad_tools_window.h"
#include "exchange/cad/tools/grid_options_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "exchange/spreadsheet/save_points_dialog.h"
#include "platform/spreadsheet/workbook_app.h"
#include "grid/tabulon.h"
#include "networks/approx_values_dialog.h"
#include "shell/assistant_message.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "workbench/caption_label.h"
#include "testing/scripted_messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

struct Misfit {
    std::string where;
    std::string text;
    int needed;
    int available;
};

std::string pathOf(const QWidget* widget)
{
    QString path = widget->objectName();
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            path = w->objectName() + QLatin1Char('/') + path;
        if (w->isWindow())
            break;
    }
    return path.toStdString();
}

// The widest line of a text as the font draws it.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What a label shows: an access key's "&" is drawn only as its underline.
QString shownText(const QLabel& label)
{
    QString text = label.text();
    if (label.buddy()) {
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QChar(1), QLatin1Char('&'));
    }
    return text;
}

bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const MorvexBox*>(w) || qobject_cast<const tabulon*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// The width a label's text may take from its left edge: up to its own right edge, or
// to a box or another control beside it that covers the rest.
int roomBeside(const QLabel& label, int width)
{
    const QWidget* parent = label.parentWidget();
    if (!parent)
        return width;
    const QRect textRect(label.geometry().topLeft(), QSize(width, label.fontMetrics().height()));
    // Labels may overlap by design (a subscript inside its caption); boxes, grids and
    // buttons hide what lies under them.
    for (const QObject* sibling : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(sibling);
        if (!w || w == &label || w->isWindow() || !w->isVisibleTo(parent) || !isInput(w))
            continue;
        if (w->geometry().intersects(textRect) && w->x() > label.x())
            width = std::min(width, w->x() - label.x());
        else if (w->geometry().intersects(textRect))
            width = 0;  // covered from its left edge
    }
    return width;
}

void checkLabel(const QLabel& label, std::vector<Misfit>& misfits)
{
    if (label.text().isEmpty())
        return;
    const QString text = shownText(label);
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            misfits.push_back({pathOf(&label) + " (lines)", text.toStdString(), needed, label.height()});
        return;
    }
    if (Qt::mightBeRichText(label.text()))
        return;
    const int margin = label.margin() * 2 + std::max(label.indent(), 0);
    int needed = textWidth(label.fontMetrics(), text);
    // A caption's padding before its colon gives way: the words, a space and the colon.
    static const QRegularExpression padded(QStringLiteral("^(.*\\S) {2,}(:)\\s*$"));
    if (const auto match = padded.match(text); match.hasMatch() && qobject_cast<const CaptionLabel*>(&label))
        needed = textWidth(label.fontMetrics(), match.captured(1) + QStringLiteral(" :"));
    const int available = roomBeside(label, label.contentsRect().width()) - margin;
    if (needed > available)
        misfits.push_back({pathOf(&label), text.toStdString(), needed, available});
}

void checkButton(const QAbstractButton& button, std::vector<Misfit>& misfits)
{
    if (button.text().isEmpty())
        return;
    const int needed = button.sizeHint().width();
    if (needed > button.width())
        misfits.push_back({pathOf(&button), button.text().toStdString(), needed, button.width()});
}

void checkHeaders(const tabulon& grid, std::vector<Misfit>& misfits)
{
    const QFontMetrics metrics(grid.FontFixed());
    for (qint32 c = 0; c < grid.Cols(); ++c) {
        const QString text = grid.TextMatrix(0, c);
        if (text.isEmpty() || grid.ColWidth(c) <= 0 || (c == 0 && !grid.RowHeader()))
            continue;
        // A header's text is drawn two pixels inside each side of its cell.
        const int available = grid.ColWidth(c) - 4;
        const int needed = metrics.horizontalAdvance(text);
        if (needed > available)
            misfits.push_back({pathOf(&grid) + "[" + std::to_string(c) + "]", text.toStdString(), needed, available});
    }
}

std::vector<Misfit> misfitsShown(const QWidget& window);

// The shown texts of a window that do not fit their controls, on every page of its tabs.
std::vector<Misfit> misfitsOf(const QWidget& window)
{
    std::vector<Misfit> misfits = misfitsShown(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current)
                continue;
            tabs->setCurrentIndex(i);
            const auto more = misfitsShown(window);
            misfits.insert(misfits.end(), more.begin(), more.end());
        }
        tabs->setCurrentIndex(current);
    }
    return misfits;
}

std::vector<Misfit> misfitsShown(const QWidget& window)
{
    std::vector<Misfit> misfits;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window))
            checkLabel(*label, misfits);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&window) && (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)))
            checkButton(*button, misfits);
    for (const tabulon* grid : window.findChildren<tabulon*>())
        if (grid->isVisibleTo(&window))
            checkHeaders(*grid, misfits);
    return misfits;
}

std::string describe(const std::vector<Misfit>& misfits)
{
    std::string text;
    for (const Misfit& m : misfits)
        text += "  " + m.where + " \"" + m.text + "\": " + std::to_string(m.needed) + " px in "
                + std::to_string(m.available) + "\n";
    return text;
}

// Each mode of the CAD tools' input row (line in its three formats, point, circle):
// what does not fit its control, and a text that runs into the next control without
// a blank between them.
std::vector<std::vector<Misfit>> cadToolsRowModes(CadToolsWindow& tools)
{
    auto* format = tools.findChild<QPushButton*>(QStringLiteral("cmdLineFormat"));
    const auto checkRow = [&tools] {
        std::vector<Misfit> misfits = misfitsShown(tools);
        std::vector<QWidget*> row;
        for (const char* name : {"Label3", "Label1", "Morvex1", "Label2", "Morvex2", "cmdLineFormat"})
            if (auto* w = tools.findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisibleTo(&tools))
                row.push_back(w);
        std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            const auto* label = qobject_cast<QLabel*>(row[i]);
            if (!label)
                continue;
            const QFontMetrics metrics = label->fontMetrics();
            const int needed = textWidth(metrics, label->text()) + metrics.horizontalAdvance(QLatin1Char(' '));
            const int available = row[i + 1]->x() - label->x();
            if (needed > available)
                misfits.push_back({pathOf(label) + " (blank before " + row[i + 1]->objectName().toStdString() + ")",
                                   label->text().toStdString(), needed, available});
        }
        return misfits;
    };
    std::vector<std::vector<Misfit>> modes;
    tools.Toolbar1_ButtonClick(QStringLiteral("line"));
    for (int i = 0; i < 3; ++i) {  // "Σ" → "ax" → "ay" → "Σ"
        modes.push_back(checkRow());
        format->click();
    }
    for (const char* key : {"point", "circle"}) {
        tools.Toolbar1_ButtonClick(QString::fromLatin1(key));
        modes.push_back(checkRow());
    }
    return modes;
}

class TextFit : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        program_windows::Register_Program_Windows(workbench, desktop);
    }
};

}  // namespace

TEST_F(TextFit, EveryWindowsTextsFitTheirControlsInEachMode)
{
    messages::ScopedAssistant anyQuestion(workbench.messages());
    auto main = loadedMain();
    for (const QString& name : window_names::allWindowNames()) {
        QWidget* window = workbench.windows().createWindow(name, main.get());
        ASSERT_NE(window, nullptr) << name.toStdString();
        QMdiSubWindow* sub = window->isWindow() ? nullptr : main->workspace()->addSubWindow(window);
        window->show();
        QCoreApplication::processEvents();  // some windows step aside (the CAD tools) and are never exposed
        std::vector<Misfit> misfits = misfitsOf(*window);
        // The modes the window's toolbar switches between change its captions.
        if (auto* computation = qobject_cast<ComputationWindow*>(window)) {
            for (QAction* action : computation->Toolbar1()->actions()) {
                if (!action->isCheckable() || action->objectName().isEmpty())
                    continue;
                computation->Toolbar1_ButtonClick(action->objectName());
                const auto more = misfitsOf(*window);
                misfits.insert(misfits.end(), more.begin(), more.end());
                if (action->isChecked())
                    computation->Toolbar1_ButtonClick(action->objectName());
            }
        }
        // The CAD tools' input row changes its captions with the command and the line format.
        if (auto* tools = qobject_cast<CadToolsWindow*>(window)) {
            for (const auto& shown : cadToolsRowModes(*tools))
                misfits.insert(misfits.end(), shown.begin(), shown.end());
        }
        // Buttons that show more of a window (the calculator's history) are pressed too.
        for (QToolButton* more : window->findChildren<QToolButton*>()) {
            if (!more->isCheckable() || more->isChecked() || !more->isVisibleTo(window)
                || qobject_cast<QToolBar*>(more->parentWidget()))
                continue;
            more->click();
            const auto shown = misfitsOf(*window);
            misfits.insert(misfits.end(), shown.begin(), shown.end());
        }
        EXPECT_TRUE(misfits.empty()) << name.toStdString() << ":\n" << describe(misfits);
        if (sub)
            delete sub;
        else
            delete window;
    }
}

TEST_F(TextFit, EveryDialogsTextsFitTheirControls)
{
    const auto check = [](QWidget&& dialog, const char* name) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const auto misfits = misfitsOf(dialog);
        EXPECT_TRUE(misfits.empty()) << name << ":\n" << describe(misfits);
    };
    check(ApproxValuesDialog(coreContextOf(ProgramSettingsRecord{}, workbench.messages())), "ApproxValuesDialog");
    check(ΕντολέςEXCEL::frmSavePoints(workbench.workbook(), workbench.messages()), "frmSavePoints");
    check(GridOptionsDialog(), "GridOptionsDialog");
    check(ΕντολέςEXCEL::frmSaveToExcel(workbench.excel(), "Όδευση"), "frmSaveToExcel");

    // The message box, with a long title and a title of one long word.
    for (const char* labels : {"Προσοχή, δεν δώσατε επαρκή δεδομένα για τον υπολογισμό|Ελέγξτε τα δεδομένα.",
                               "Συνορθώσεις|Δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."}) {
        frmAssistantMessage box;
        messages::AssistantRequest request;
        request.strButtons = "&Ναι|&Όχι";
        request.strLabels = labels;
        box.layOut(request);
        check(std::move(box), labels);
    }
}
