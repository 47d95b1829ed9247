/*
 * Computes a new bearing from a typed bearing and angle and, in chained mode, turns each result
 * into the input of the next step. The constructor adds the bearing box before the angle box and
 * the result box before the log; the other methods reach them by those positions, 0 and 1.
 * Calculate stores the result in newBearing_ and shows it, then Chained_Step logs it and moves
 * currentPoint_ on. The subscripts and currentPoint_ describe the same step and must change
 * together.
 */
#include "surveying/third_problem_window.h"

#include "controls/textbox/morvexbox.h"
#include "core/fundamentals.h"
#include "workbench/window_names.h"
#include "workbench/caption_label.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Ties the toolbar button to the code that reads its state and handles its press, so all of them
// must use this same key.
const QString kRefresh = QStringLiteral("refresh");
// The log box's height and the gap below it: what chained mode adds to the window.
constexpr double kLogGrowth = 2004 + 125;

const WindowMessage kMissingData{"Προσοχή, τα δεδομένα που δώσατε δεν είναι αρκετά !|"
                                 "Συμπληρώστε τις γωνίες θλάσης και διεύθυνσης.",
                                 5};

// Joins point numbers without a separator: {1, 2, 3} gives "123".
QString digits(std::initializer_list<int> numbers)
{
    QString text;
    for (int number : numbers)
        text += QString::number(number);
    return text;
}

}  // namespace

ThirdProblemWindow::ThirdProblemWindow(WindowServices& services, QWidget* parent)
    : ComputationWindow(services, {window_names::frmΓΘεμ, QStringLiteral("Γ' Θεμελιώδες"),
                         QStringLiteral("Manual\\Manual_CThem.htm"), 4392, 1812},
                        parent)
{
    Add_Toolbar({Key::calc(), Key::erase(), {kRefresh, QStringLiteral("Διαδοχικοί Υπολογισμοί"), true}, Key::help(),
                 Key::ok()},
                435);
    const QString bearingCaption = QStringLiteral("Γωνία διεύθυνσης G       :");
    const QLabel* given = Add_Input_Label(bearingCaption, {75, 540, 1905, 225});
    // Kept as a member, like the other two subscripts, because each chained step rewrites it. The
    // starting texts 12, 123 and 23 fit currentPoint_ = 2.
    lblPoints_[0] =
        Add_Subscript(QStringLiteral("lblPoints(0)"), QStringLiteral("12"), given, QStringLiteral("Γωνία διεύθυνσης G"), 645);
    Add_Input(Entry::Numeric, {2115, 495, 2190, 300}, QStringLiteral("π.χ. 324.5420"));
    const QLabel* angle = Add_Input_Label(QStringLiteral("Γωνία θλάσης θ               :"), {75, 900, 1905, 225});
    lblPoints_[1] =
        Add_Subscript(QStringLiteral("lblPoints(1)"), QStringLiteral("123"), angle, QStringLiteral("Γωνία θλάσης θ"), 960);
    Add_Input(Entry::Numeric, {2115, 870, 2190, 300}, QStringLiteral("π.χ. 24.4220"));
    Add_Rule(QStringLiteral("Frame1"), {30, 1200, 4335, 165});
    // A plain caption: the window hands nothing over.
    const QLabel* result = Add_Output_Label(bearingCaption, {90, 1485, 1950, 225});
    lblPoints_[2] =
        Add_Subscript(QStringLiteral("lblPoints(2)"), QStringLiteral("23"), result, QStringLiteral("Γωνία διεύθυνσης G"), 1560);
    Add_Output({2115, 1440, 2190, 288});
    // The log stays hidden until chained mode is switched on. Its height, 2004, is also counted in
    // kLogGrowth, so change both together.
    Add_Output({90, 1830, 4155, 2004}, true)->hide();
}

void ThirdProblemWindow::Calculate()
{
    const auto numbers = Read_Numbers({txtInput(0), txtInput(1)}, kMissingData);
    // Leaving here keeps the last newBearing_ and does not advance the chain.
    if (!numbers)
        return;
    const double bearing = (*numbers)[0];
    const double angle = (*numbers)[1];
    const std::int16_t decimals = Output_Decimals({bearing, angle});
    newBearing_ = mthΤοπογραφία::Μεταφορά_Γωνίας(bearing, std::vector<double>{angle});
    Accept_Result(decimals);
    txtOutput(0)->setPlainText(Number(newBearing_, decimals));
    // Must come last: the chained step replaces the inputs that this result was computed from.
    if (Button_Value(kRefresh))
        Chained_Step();
}

// With currentPoint_ = 2 it logs G12 (first step only), θ123 and G23, then sets the captions to
// 23, 234 and 34 and currentPoint_ to 3.
void ThirdProblemWindow::Chained_Step()
{
    const int c = currentPoint_;
    QPlainTextEdit* log = txtOutput(1);
    // Later steps skip this line, since the previous step's last log line already gives their
    // starting bearing.
    if (log->toPlainText().isEmpty())
        Append_Line(log, QStringLiteral("Γωνία Διεύθυνσης G") + digits({c - 1, c}) + QStringLiteral(" : ") +
                             txtInput(0)->Text());
    Append_Line(log, QStringLiteral("  Γωνία θλάσης θ") + digits({c - 1, c, c + 1}) + QStringLiteral(" : ") +
                         txtInput(1)->Text());
    const QString newBearing = Number(newBearing_, Δεκαδικά());
    Append_Line(log, QStringLiteral("Γωνία Διεύθυνσης G") + digits({c, c + 1}) + QStringLiteral(" : ") + newBearing);

    currentPoint_ = c + 1;
    Set_Subscripts(digits({c, c + 1}), digits({c, c + 1, c + 2}), digits({c + 1, c + 2}));
    txtInput(1)->setText({});
    // The next calculation reads this formatted text, not newBearing_, so it starts from the
    // decimals shown.
    txtInput(0)->setText(newBearing);
    txtInput(1)->setFocus();
}

void ThirdProblemWindow::Set_Subscripts(const QString& given, const QString& angle, const QString& result)
{
    lblPoints_[0]->setText(given);
    lblPoints_[1]->setText(angle);
    lblPoints_[2]->setText(result);
}

// Restarts the chain at point 2 with the constructor's captions; newBearing_ keeps its last value.
void ThirdProblemWindow::Erase_Window(bool)
{
    Set_Subscripts(QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("23"));
    currentPoint_ = 2;
}

bool ThirdProblemWindow::Toolbar_Key(const QString& key)
{
    if (key != kRefresh)
        return false;
    // The button's state is passed on, so the same call serves switching chained mode on and off.
    Show_Log(txtOutput(1), Button_Value(kRefresh), kLogGrowth);
    return true;
}
