/*
 * Builds a levelling network of N numbered vertices as two tables, one row per vertex pair and one
 * per vertex, and adjusts the observed height differences by least squares to find the heights of
 * the unmarked vertices. N comes from the user or from a report sheet and fixes the rows of both
 * tables. A calculation reads the tables into lists, checks them, and writes heights, sigma and
 * residuals back only once the adjustment has a result. Row numbers carried in the lists lead each
 * value back to its row, and the benchmarks kept from the last calculation let an erase return to
 * the input.
 */
#include "networks/levelling_window.h"

#include "controls/splitter/splitter.h"
#include "exchange/grid/grid_commands.h"
#include "core/levelling.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "grid/tabulon.h"
#include "networks/network_common.h"
#include "workbench/control_helpers.h"
#include "workbench/grid_helpers.h"
#include "workbench/window_names.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

using ΕντολέςEXCEL::kLineBreak;

constexpr std::int32_t kShade = 0x00E0E0E0;

// Grid columns.
constexpr int kLabel = 1, kDifference = 2, kLength = 3, kResidual = 4;
// The point table has a fourth column, σ, without a name of its own here; SetGridHeaders reaches
// it through kResidual, which is also 4. Moving the residual column of the pair table would
// therefore move the shading of this one.
constexpr int kCode = 1, kHeight = 2, kMark = 3;

const std::string kAskLabels =
    "Πόσες κορυφές έχει το δίκτυο ;|(Μαζί με τις κορυφές που έχουν γνωστό υψόμετρο)\r\n\r\n"
    "Αν θέλετε να δουλέψετε πάνω σε δίκτυο που είναι αποθηκευμένο στο Excel δεν έχει σημασία ο αριθμός που θα "
    "δώσετε...";

// The pair count follows from the limit, so the text stays right when kMaxVertices changes: 256 *
// 255 / 2 = 32640.
std::string vertexLimitText()
{
    const int pairs = LevellingWindow::kMaxVertices * (LevellingWindow::kMaxVertices - 1) / 2;
    return "Το δίκτυο μπορεί να έχει από 1 έως " + std::to_string(LevellingWindow::kMaxVertices) + " κορυφές ("
           + std::to_string(pairs) + " ζεύγη μετρήσεων).";
}

// Str: a non-negative number with the blank of its sign.
std::string str(long long number) { return (number < 0 ? "" : " ") + std::to_string(number); }

// The label of the pair (i, j): " 1 2", " 3 10".
QString pairLabel(int i, int j) { return QString::fromStdString(str(i) + str(j)); }

std::string item(const QString& text) { return messages::Label_Item(text.toStdString()); }

}  // namespace

// Builds the controls with one placeholder row in each table; the real rows come later, from
// AskForVertices or from a loaded sheet, because N is not known yet.
LevellingWindow::LevellingWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΧωροσταθμικό, QStringLiteral("Χωροσταθμικό Δίκτυο"),
                         QStringLiteral("Manual\\Manual_Syn_Horost.htm"), 8400, 6000, true},
                        parent)
{
    Add_Toolbar({Key::calc(),
                 {QStringLiteral("save"), QStringLiteral("Αποθήκευση δεδομένων στο Excel")},
                 {QStringLiteral("load"), QStringLiteral("Λήψη δεδομένων από Excel")},
                 {QStringLiteral("erase"), QStringLiteral("Αναίρεση Υπολογισμού και Διαγραφή περιεχομένων")},
                 Key::help(), Key::ok()},
                504);

    splitter_ = new Splitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    Place(splitter_, {60, 600, 8280, 4500});
    grid_ = new tabulon(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    gridRep_ = new tabulon(this);
    gridRep_->setObjectName(QStringLiteral("GridRep"));
    for (tabulon* grid : {grid_, gridRep_})
        grid->setRows(1);
    // No automatic new rows: the row counts are fixed by N, and an added pair row would have no
    // label for Calculate to take its two codes from.
    const GridOptions options{.autoNewRow = false, .followFocus = false};
    // The columns flagged true are those the window fills itself. The label has to stay as
    // CreatePairRows wrote it, since Calculate splits it into codes and the sheet loader searches
    // for its exact text.
    Setup_Grid(grid_,
               {{QString(), 35, 0, true},
                {QStringLiteral("ΔΗ (m)"), 70, 2},
                {QStringLiteral("[ L (km) ]"), 70, 2},
                {QStringLiteral("δΔΗ (cm)"), 70, 0, true}},
               options);
    Setup_Grid(gridRep_,
               {{QStringLiteral("Σημ"), 30, 0, true},
                {QStringLiteral("H (m)"), 70, 0},
                {QStringLiteral("Αφετ."), 40, 4},
                {QStringLiteral("σ"), 70, 2, true}},
               options);

    splitter_->setSplitter_Width(100);
    splitter_->setMinWidth1(400);
    splitter_->setMinWidth2(250);
    splitter_->setLabel1_Caption(QStringLiteral("Μετρήσεις"));
    splitter_->setLabel2_Caption(QStringLiteral("Υψόμετρα"));
    splitter_->setLabel1_Visible(true);
    splitter_->setLabel2_Visible(true);
    splitter_->setControl1(grid_);
    splitter_->setControl2(gridRep_);
    SetGridHeaders();
    splitter_->setLeftTopSize(QStringLiteral("50%"));

    Add_Output({60, 5220, 8280, 330});
}

// Does nothing until both the splitter and the output box exist. The output box is placed first,
// against the window, because the splitter is then placed against the output box.
void LevellingWindow::Lay_Out()
{
    if (!splitter_ || txtOutputCount() == 0)
        return;
    QPlainTextEdit* output = txtOutput(0);
    mnΠεριβάλλον::Place_Control(*output, *this, 1);
    mnΠεριβάλλον::Place_Control(*output, *this, 3, 90);
    mnΠεριβάλλον::Place_Control(*splitter_, *this, 1);
    mnΠεριβάλλον::Place_Control(*splitter_, *output, 7, 90);
}

// ---- Vertices and rows -------------------------------------------------------------

void LevellingWindow::AskForVertices()
{
    // Lets events already waiting, such as the first paint of the window, be handled before the
    // question comes up.
    QCoreApplication::processEvents();
    const int n =
        network_common::Ask_Count(Messages(), "Ok|Ακύρωση", kAskLabels, kMaxVertices, "Πάρα πολλές κορυφές|" + vertexLimitText());
    setEnabled(true);
    if (n == 0) {
        // Closed once the main window's command has returned: it still holds the window.
        QTimer::singleShot(0, this, [this] { Close_Window(); });
        return;
    }
    // n_ must be set before the call, because CreatePairRows takes both row counts from it.
    n_ = n;
    CreatePairRows();
}

// Rebuilds the rows for the present n_. Pairs run with i < j, row by row: N = 4 gives 1-2, 1-3,
// 1-4, 2-3, 2-4, 3-4, that is 4 * 3 / 2 = 6 rows, and N = 1 gives none. Only the pair table is
// cleared here; the point table is resized and its codes rewritten, which is why Clear_All clears
// both before calling.
void LevellingWindow::CreatePairRows()
{
    {
        // The braces set how long each batch lives: the one for the points ends before the pair
        // table, which can have thousands of rows, starts its own.
        mnΠεριβάλλον::Grid_Repaint_Batch repRows(*gridRep_);
        gridRep_->setRows(n_);
        for (int r = 1; r <= n_; ++r)
            gridRep_->setTextMatrix(r, kCode, QString::number(r));
        gridRep_->Refresh();
    }
    {
        mnΠεριβάλλον::Grid_Repaint_Batch pairRows(*grid_);
        grid_->Clear();
        grid_->setRows(n_ * (n_ - 1) / 2);
        int row = 0;
        for (int i = 1; i < n_; ++i)
            for (int j = i + 1; j <= n_; ++j)
                grid_->setTextMatrix(++row, kLabel, pairLabel(i, j));
        grid_->Refresh();
    }
    SetGridHeaders();
}

// Has to run after the rows are set, since rows added later would not have the shade;
// CreatePairRows therefore calls it last.
void LevellingWindow::SetGridHeaders()
{
    // Headers, widths, masks and editability were set once with the grids and stay
    // through Clear; the σ column is shaded in the rows there are now.
    Grid_Commands::ColorColumn(*gridRep_, kResidual, Grid_Commands::CellColour{kShade}, Messages());
    grid_->Refresh();
}

// ---- Calculate -------------------------------------------------------------------------

std::optional<std::vector<LevellingWindow::PairObservation>> LevellingWindow::Read_Observations()
{
    std::vector<PairObservation> observations;
    // Has three states: unset until the first row with a height difference, then true or false by
    // whether that row has a length. If the first observed row reads 1.234 and 0.5, each later
    // observed row needs a length too; if its length is empty, a length further down is refused.
    std::optional<bool> lengthsGiven;
    for (std::int32_t r = 1; r <= grid_->Rows(); ++r) {
        const QString label = grid_->TextMatrix(r, kLabel);
        const QString d = grid_->TextMatrix(r, kDifference);
        const QString l = grid_->TextMatrix(r, kLength);
        if (!d.isEmpty() && !lengthsGiven)
            lengthsGiven = !l.isEmpty();
        // Tested before the empty rows are skipped, otherwise a length typed without its
        // difference would be dropped in silence.
        if (!l.isEmpty() && d.isEmpty()) {
            Show_Message({"Δώσατε ένα χωροσταθμικό μήκος μεταξύ των σημείων " + item(label)
                        + " αλλά δεν δώσατε την παρατηρούμενη υψομετρική διαφορά μεταξύ αυτών των σημείων.", 5, ""});
            return std::nullopt;
        }
        // A pair without a difference is simply not observed; the network need not have all its
        // pairs measured.
        if (d.isEmpty())
            continue;
        // The row number goes with the values, because skipped rows make the position in the list
        // differ from the row in the table.
        PairObservation observation{r, 0.0, std::nullopt};
        if (const auto value = number_text::Read_Number(d.toStdString()))
            observation.heightDifference = *value;
        else {
            Show_Message({"Η υψομετρική διαφορά του ζεύγους" + item(label) + " δεν είναι αριθμός.|Δώστε την σε μέτρα, "
                    "με την τελεία ως υποδιαστολή (π.χ. 152.347).", 5, ""});
            return std::nullopt;
        }
        // An empty cell leaves the length without a value, which is not the same as a typed 0: the
        // first is allowed when no lengths are given, the second never.
        if (!l.isEmpty()) {
            observation.length = number_text::Read_Number(l.toStdString());
            if (!observation.length) {
                Show_Message({"Το χωροσταθμικό μήκος του ζεύγους" + item(label) + " δεν είναι αριθμός.|Δώστε το σε "
                        "χιλιόμετρα, με την τελεία ως υποδιαστολή (π.χ. 1.25).", 5, ""});
                return std::nullopt;
            }
        }
        // Every row is tested, the one that fixed the mode too: a 0 there would make
        // the adjustment weigh all lines alike while the others give lengths.
        if (*lengthsGiven ? (!observation.length || *observation.length == 0.0) : observation.length.has_value()) {
            // Two cases end here: lengths are in use and this row has none or a zero, or lengths
            // are not in use and this row has one. The mode is always known by now, since a row
            // that gets this far has a difference.
            Show_Message({"Παρακαλώ δώστε όλες τις χωροσταθμικές αποστάσεις ή καμιά από αυτές.|Οι αποστάσεις αυτές θα "
                    "χρησιμοποιηθούν για τον σχηματισμό του πίνακα των βαρών.", 5, ""});
            return std::nullopt;
        }
        // The test above looks only for missing and zero lengths, so a negative one gets past it
        // and is stopped here.
        if (observation.length && *observation.length < 0.0) {
            Show_Message({"Αρνητική απόσταση;", 2, ""});
            return std::nullopt;
        }
        observations.push_back(observation);
    }
    // The list may be empty; that is no error here, as Read_Benchmarks refuses it when it compares
    // the observations with the unknowns.
    return observations;
}

std::optional<std::vector<LevellingWindow::Benchmark>> LevellingWindow::Read_Benchmarks(std::size_t observationCount)
{
    std::vector<Benchmark> benchmarks;
    // Only the mark "1" makes a benchmark. Heights in other rows are ignored, so results of an
    // earlier calculation do not turn into input.
    for (std::int32_t r = 1; r <= gridRep_->Rows(); ++r)
        if (gridRep_->TextMatrix(r, kMark) == QLatin1String("1"))
            benchmarks.push_back({r, gridRep_->TextMatrix(r, kHeight)});
    // k is the number of benchmarks, u of unknown heights and n of observations, kept signed for
    // the subtraction and the comparisons below.
    const auto k = static_cast<long long>(benchmarks.size());
    const long long u = gridRep_->Rows() - k;
    const auto n = static_cast<long long>(observationCount);
    if (k == 0) {
        Show_Message({"Δεν έχετε ορίσει καμιά χωροσταθμική αφετηρία.|Παρακαλώ ορίστε μια, επιλέγοντας το τετράγωνο της "
                "γραμμής της.\r\n\r\nΑν θέλετε να επιλύσετε το δίκτυο ως ελεύθερο δώστε σε μια αφετηρία υψόμετρο 0.", 5, ""});
        return std::nullopt;
    }
    // At least one observation more than the unknowns is required, because the standard error of
    // unit weight divides by n - u. With 4 vertices and 1 benchmark, u = 3: three observations are
    // refused and the message asks for 4.
    if (u >= n) {
        Show_Message({"Για να γίνει αυτή η συνόρθωση χρειάζεστε τουλάχιστον" + str(u + 1) + " παρατηρήσεις.|Έχετε" + str(k)
                    + " χωροσταθμ. " + (k == 1 ? "αφετηρία" : "αφετηρίες") + " και" + str(u)
                    + (u == 1 ? " άγνωστη κορυφή" : " άγνωστες κορυφές"), 6, ""});
        return std::nullopt;
    }
    // Reached only with at least one observation: with none, u = 0 and n = 0 already meet the test
    // above, and that message is shown instead.
    if (u == 0) {
        Show_Message({"Έχετε δηλώσει όλα τα σημεία γνωστά (repers)|Παρακαλώ μη δίνετε υψόμετρα για τα άγνωστα σημεία (δεν "
                "χρειάζονται προσεγγιστικές τιμές). Αν τα υψόμετρα για τα άγνωστα σημεία έχουν υπολογιστεί μετά την "
                "εκτέλεση της συνόρθωσης δεν χρειάζεται να τα διαγράψετε για να επαναλάβετε τον υπολογισμό. Θα "
                "θεωρηθούν άγνωστα αν δεν έχει επιλεγεί το τετράγωνο δίπλα τους.", 5, ""});
        return std::nullopt;
    }
    // Calculate later dereferences Read_Number on these same texts without a test of its own, so a
    // height that is not a number must be stopped here.
    for (const Benchmark& benchmark : benchmarks)
        if (!number_text::Is_Number(benchmark.height.toStdString())) {
            Show_Message({"Το υψόμετρο της αφετηρίας " + item(gridRep_->TextMatrix(benchmark.row, kCode))
                        + " δεν είναι αριθμός.|Δώστε το σε μέτρα, με την τελεία ως υποδιαστολή (π.χ. 152.347).", 5, ""});
            return std::nullopt;
        }
    return benchmarks;
}

// Reads and checks first, adjusts next and writes last, so that every early return leaves the
// tables, the output and the saved benchmarks as they were.
void LevellingWindow::Calculate()
{
    const auto observations = Read_Observations();
    if (!observations)
        return;
    const auto benchmarks = Read_Benchmarks(observations->size());
    if (!benchmarks)
        return;

    // The input of the adjustment: the codes of the unticked vertices, the ticked ones
    // with their heights, and the pairs with a height difference, in row order.
    std::vector<std::string> unknownCodes;
    // Runs parallel to unknownCodes and maps the results back to the table. With 4 vertices and
    // only vertex 1 ticked it holds 2, 3, 4, so the first computed height goes to row 2.
    std::vector<std::int32_t> unknownRows;
    std::vector<mthΣυνορθώσεις::KnownHeight> known;
    std::vector<double> typed;  // the numbers whose decimals the results follow
    for (std::int32_t r = 1; r <= gridRep_->Rows(); ++r)
        if (gridRep_->TextMatrix(r, kMark) != QLatin1String("1")) {
            unknownCodes.push_back(gridRep_->TextMatrix(r, kCode).toStdString());
            unknownRows.push_back(r);
        }
    for (const Benchmark& benchmark : *benchmarks) {
        const double height = *number_text::Read_Number(benchmark.height.toStdString());
        known.push_back({height, gridRep_->TextMatrix(benchmark.row, kCode).toStdString()});
        typed.push_back(height);
    }
    std::vector<mthΣυνορθώσεις::LevellingObservation> lines;
    lines.reserve(observations->size());
    for (const PairObservation& observation : *observations) {
        // The label " 1 2" holds the two codes after its blanks.
        const QStringList codes = grid_->TextMatrix(observation.row, kLabel).split(QLatin1Char(' '));
        mthΣυνορθώσεις::LevellingObservation line;
        line.heightDifference = observation.heightDifference;
        // Either every line carries a length or none does, as Read_Observations has made sure.
        line.length = observation.length;
        // Splitting " 1 2" at the blanks gives an empty part, "1" and "2", hence the indices 1 and
        // 2. The leading blank written by pairLabel is part of this arrangement.
        line.fromCode = codes.value(1).toStdString();
        line.toCode = codes.value(2).toStdString();
        lines.push_back(std::move(line));
        typed.push_back(observation.heightDifference);
    }
    // Taken from the benchmark heights and height differences alone; the lengths are not in the
    // list, so their decimals have no effect on the results.
    const std::int16_t decimals = Output_Decimals(typed);

    const auto outcome = mthΣυνορθώσεις::Χωροσταθμικό1(unknownCodes, known, lines, Core_Context());
    if (!outcome.hasResult())
        return;  // reported by the adjustment; nothing changes

    Accept_Result(decimals);
    // Saved only after a successful adjustment, with the heights as typed, so that Restore_Input
    // can bring back the text and not a reformatted number. A failed calculation keeps the
    // previous list.
    benchmarks_ = *benchmarks;
    {
        mnΠεριβάλλον::Grid_Repaint_Batch heights(*gridRep_);
        // The result matrices count from 1 and the vectors from 0, hence the + 1.
        for (std::size_t c = 0; c < unknownRows.size(); ++c) {
            gridRep_->setTextMatrix(unknownRows[c], kHeight,
                                    Number(outcome->heights(static_cast<std::int32_t>(c) + 1, 1), decimals));
            // The vertex stays unmarked although it now shows a height, so a repeated calculation
            // treats it as unknown again.
            gridRep_->setTextMatrix(unknownRows[c], kMark, QStringLiteral("0"));
        }
        gridRep_->Refresh();
    }
    // Write_Sheet_Blocks copies this text into the report as it stands.
    txtOutput(0)->setPlainText(QStringLiteral("σ : ") + Number(outcome->sigma0, decimals));
    {
        mnΠεριβάλλον::Grid_Repaint_Batch residuals(*grid_);
        // Walks the table and the observations together, which works because both are in row
        // order. With rows 1 and 3 observed, row 1 takes residual 1, row 2 is emptied and row 3
        // takes residual 2. The index advances only on an observed row, and the factor 100 turns
        // metres into centimetres: 0.0123 shows as 1.2.
        std::size_t next = 0;
        for (std::int32_t r = 1; r <= grid_->Rows(); ++r) {
            const bool observed = next < observations->size() && (*observations)[next].row == r;
            grid_->setTextMatrix(
                r, kResidual,
                observed ? Number(outcome->residuals(static_cast<std::int32_t>(++next), 1) * 100.0, 1) : QString());
        }
        grid_->Refresh();
    }
}

// ---- Erase -------------------------------------------------------------------------------

void LevellingWindow::Erase_Window(bool hadResult)
{
    // After a computation "erase" takes its results away; otherwise it empties the tables.
    if (hadResult)
        Restore_Input();
    else
        Clear_All();
}

void LevellingWindow::Restore_Input()
{
    // Back to the input of the computation: codes, benchmark heights and their marks;
    // the computed heights and the residuals go.
    {
        mnΠεριβάλλον::Grid_Repaint_Batch points(*gridRep_);
        // Every row is emptied first and the benchmarks put back afterwards, so marks and heights
        // changed since the calculation are dropped too.
        for (std::int32_t r = 1; r <= gridRep_->Rows(); ++r) {
            gridRep_->setTextMatrix(r, kCode, QString::number(r));
            gridRep_->setTextMatrix(r, kHeight, QString());
            gridRep_->setTextMatrix(r, kMark, QString());
        }
        // The row test skips a saved benchmark that lies beyond the present rows.
        for (const Benchmark& benchmark : benchmarks_)
            if (benchmark.row <= gridRep_->Rows()) {
                gridRep_->setTextMatrix(benchmark.row, kHeight, benchmark.height);
                gridRep_->setTextMatrix(benchmark.row, kMark, QStringLiteral("1"));
            }
        gridRep_->setRow(gridRep_->Rows() > 0 ? 1 : 0);
        gridRep_->setCol(1);
        gridRep_->Refresh();
    }
    // Only the residual column is emptied; the typed differences and lengths stay.
    mnΠεριβάλλον::Grid_Repaint_Batch pairs(*grid_);
    for (std::int32_t r = 1; r <= grid_->Rows(); ++r)
        grid_->setTextMatrix(r, kResidual, QString());
    grid_->Refresh();
}

// Empties both tables but keeps N. Clearing takes the labels and codes away as well, so
// CreatePairRows has to follow.
void LevellingWindow::Clear_All()
{
    for (tabulon* grid : {grid_, gridRep_}) {
        mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid);
        grid->Clear();
    }
    CreatePairRows();
    // With N = 1 the pair table has no rows, and there is then no first row to select.
    for (tabulon* grid : {grid_, gridRep_})
        if (grid->Rows() > 0) {
            grid->setRow(1);
            grid->setCol(1);
        }
}

// ---- Report sheet ---------------------------------------------------------------------------

void LevellingWindow::Save_Sheet()
{
    Save_Report(ReportKind::Χωροστ, "Συνόρθωση Χωροσταθμικού Δικτύου", [this] { Write_Sheet_Blocks(); });
}

// Lays the pairs out in columns 1 to 4 and the points from column 6 on, both with data from row 6.
// Read_Sheet_Blocks and Accept_Sheet_Count read fixed cells of this layout, so a change here needs
// the same change there.
void LevellingWindow::Write_Sheet_Blocks()
{
    using namespace ΕντολέςEXCEL;
    const bool computed = Λύθηκε();
    // The empty second item pushes N into the third column, where Accept_Sheet_Count looks for it.
    Excel().EXCEL_Write_Formatted(1, {std::string("Αριθμός Σημείων"), std::string(), static_cast<double>(n_), kLineBreak});
    Excel().EXCEL_Write_Formatted(0, {std::string("Μετρήσεις"), std::string(), std::string(), kLineBreak});
    Excel().EXCEL_Write_Formatted(1, {std::string("Κωδ."), std::string("ΔH (m)"), std::string("L (km)")});
    if (computed)
        Excel().EXCEL_Write_Formatted(2, {std::string("δΔΗ (cm)")});
    Excel().EXCEL_Select(4, 6);
    Excel().EXCEL_Write_Formatted(0, {std::string("Υψόμετρα"), std::string()});
    Excel().EXCEL_Select(5, 6);
    Excel().EXCEL_Write_Formatted(1, {std::string("Κωδ."), std::string("H"), std::string("Αφετ.")});

    Excel().EXCEL_Select(6, 1);
    Items rows;
    std::int32_t observed = 0;
    for (std::int32_t r = 1; r <= grid_->Rows(); ++r) {
        // Unobserved pairs are left out, so the sheet rows do not line up with the table rows; the
        // loader finds each row again by its label.
        if (grid_->TextMatrix(r, kDifference).isEmpty())
            continue;
        for (int c = kLabel; c <= kResidual; ++c)
            rows.push_back(network_common::Sheet_Item(grid_->TextMatrix(r, c)));
        rows.push_back(kLineBreak);
        ++observed;
    }
    if (!rows.empty())
        Excel().EXCEL_Write_Styled(0, rows);
    Excel().EXCEL_Select(6, 6);
    // Three columns: code, height and mark, without σ.
    Excel().EXCEL_Write_Grid(*gridRep_, 3);
    Excel().EXCEL_Move_Down(observed + 1, 1);
    if (computed)
        Excel().EXCEL_Write_Formatted(3, {txtOutput(0)->toPlainText().toStdString(), kLineBreak});
}

void LevellingWindow::Load_Sheet()
{
    Load_Report(ReportKind::Χωροστ, [this] { Read_Sheet_Blocks(); }, [this] { return Accept_Sheet_Count(); });
}

bool LevellingWindow::Accept_Sheet_Count()
{
    const auto count = network_common::Read_Sheet_Count(
        Excel(), Messages(), 3, 3, kMaxVertices,
        "Το φύλλο δεν περιέχει έγκυρο αριθμό σημείων.|Ο αριθμός των σημείων (κελί C3) πρέπει να είναι από 1 έως "
            + std::to_string(kMaxVertices) + ". Το παράθυρο έμεινε όπως ήταν.");
    // The count goes into loadedN_ and not into n_, so a refused sheet leaves n_ in step with the
    // rows on show; Read_Sheet_Blocks takes it over once loading goes ahead.
    loadedN_ = count.value_or(0);
    return count.has_value();
}

void LevellingWindow::Read_Sheet_Blocks()
{
    using ΕντολέςEXCEL::Value_Text;
    n_ = loadedN_;
    // The labels must exist before the observations are read, as each sheet row is placed by
    // comparing with them.
    CreatePairRows();

    // Observations: each sheet row's label is searched from the last match on, so the
    // sheet's rows must come in the window's pair order; a row that matches nothing
    // ends the filling.
    {
        mnΠεριβάλλον::Grid_Repaint_Batch pairs(*grid_);
        // Searching onwards from the last match passes over the table once instead of once per
        // sheet row. For N = 3, a sheet listing " 1 3" and then " 1 2" fills the first and stops
        // at the second, which lies behind the search.
        std::int32_t from = 1;
        for (std::int32_t i = 6; from <= grid_->Rows(); ++i) {
            const QString label = QString::fromStdString(Value_Text(Excel().EXCEL_Read_Cell(i, 1)));
            if (label.isEmpty())
                break;
            std::int32_t j = from;
            while (j <= grid_->Rows() && grid_->TextMatrix(j, kLabel) != label)
                ++j;
            // The search resumes on the matched row itself, so a label that comes twice in
            // succession overwrites its own values and does not end the filling.
            from = j;
            if (j > grid_->Rows())
                break;
            grid_->setTextMatrix(j, kDifference, QString::fromStdString(Value_Text(Excel().EXCEL_Read_Cell(i, 2))));
            grid_->setTextMatrix(j, kLength, QString::fromStdString(Value_Text(Excel().EXCEL_Read_Cell(i, 3))));
        }
        grid_->Refresh();
    }
    // Heights: only the benchmarks, in their rows; rows beyond N are not the network's.
    mnΠεριβάλλον::Grid_Repaint_Batch points(*gridRep_);
    // Sheet row i belongs to vertex i - 5, so row 6 is vertex 1. The first empty code ends the
    // block.
    for (std::int32_t i = 6; i - 5 <= gridRep_->Rows(); ++i) {
        const std::string code = Value_Text(Excel().EXCEL_Read_Cell(i, 6));
        if (code.empty())
            break;
        // Heights of unmarked points are skipped: in a saved report they are computed results, not
        // input.
        if (Value_Text(Excel().EXCEL_Read_Cell(i, 8)) != "1")
            continue;
        gridRep_->setTextMatrix(i - 5, kCode, QString::fromStdString(code));
        gridRep_->setTextMatrix(i - 5, kHeight, QString::fromStdString(Value_Text(Excel().EXCEL_Read_Cell(i, 7))));
        gridRep_->setTextMatrix(i - 5, kMark, QStringLiteral("1"));
    }
    gridRep_->Refresh();
}
