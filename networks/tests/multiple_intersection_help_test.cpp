// The multiple intersection's help page says in which sense the angle of each row of
// the angle table runs, and works a small example with the known points listed both
// ways round M and with the angles read the other way. The page's angles are checked
// against the geometry of its points and M, computed here from atan2 and not by the
// program; then each of its tables is typed into the window, whose result must be the
// one the page gives.

#include "networks/multiple_intersection_window.h"
#include "workbench/tests/test_window_services.h"

#include "point_adjustment_support.h"
#include "testing/file_bytes.h"
#include "testing/scripted_messages.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <numbers>
#include <optional>

namespace multiple_intersection_help_test {
namespace {

QString intersectionHelpPage()
{
    return QString::fromUtf8(
        testing_support::readAll(QStringLiteral(ZARMETI_SOURCE_ROOT "/resources/help/Manual/Manual_Syn_Empr.htm")));
}

// The inner text of the page's element with the given id, its blanks and line breaks
// folded to single blanks.
QString elementText(const QString& page, const QString& id)
{
    const QRegularExpression element(QStringLiteral(R"(<(\w+)[^>]*\bid="%1"[^>]*>(.*?)</\1>)").arg(id),
                                     QRegularExpression::DotMatchesEverythingOption);
    return element.match(page).captured(2).simplified();
}

// The data cells of each row of the page's table with the given id.
std::vector<QStringList> tableRows(const QString& page, const QString& id)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"));
    std::vector<QStringList> rows;
    const QString table = elementText(page, id);
    for (auto r = row.globalMatch(table); r.hasNext();) {
        QStringList cells;
        for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();)
            cells << c.next().captured(1);
        if (!cells.isEmpty())
            rows.push_back(cells);
    }
    return rows;
}

struct PlanePoint {
    double x = 0, y = 0;
};

// The point of a result as the window shows it, "x= 207.42, y= 196.83".
std::optional<PlanePoint> resultPoint(const QString& text)
{
    static const QRegularExpression pair(QStringLiteral(R"(^x= (\S+), y= (\S+)$)"));
    const auto match = pair.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return PlanePoint{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// The bearing from one point to another in grads: clockwise from +Y, X to the right.
double bearingInGrads(PlanePoint from, PlanePoint to)
{
    const double grads = std::atan2(to.x - from.x, to.y - from.y) * 200.0 / std::numbers::pi;
    return grads < 0 ? grads + 400.0 : grads;
}

// The angle at `at` turned clockwise from the direction to `start` to the direction to `end`.
double clockwiseGrads(PlanePoint at, PlanePoint start, PlanePoint end)
{
    const double angle = bearingInGrads(at, end) - bearingInGrads(at, start);
    return angle < 0 ? angle + 400.0 : angle;
}

}  // namespace

TEST(MultipleIntersectionHelp, ThePageSaysHowEachAngleRunsAndItsExampleGivesItsResultsBothWays)
{
    const QString page = intersectionHelpPage();
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.simplified().contains(QStringLiteral(
        "δεξιόστροφα από τη διεύθυνση προς το τελευταίο σημείο του κωδικού ως τη διεύθυνση προς το πρώτο")));

    const std::vector<QStringList> pointRows = tableRows(page, QStringLiteral("example-points"));
    ASSERT_EQ(pointRows.size(), 3u);
    QHash<QString, PlanePoint> known;
    for (const QStringList& row : pointRows)
        known.insert(row[0], {row[1].toDouble(), row[2].toDouble()});
    const std::optional<PlanePoint> M = resultPoint(elementText(page, QStringLiteral("example-result")));
    ASSERT_TRUE(M);
    known.insert(QStringLiteral("M"), *M);

    struct Case {
        const char* table;
        bool firstToLast;  // the usual reading: clockwise from the first point named to the last
        const char* result;
        const char* residuals;  // the residual column as the page gives it; none: all 0
    };
    const Case cases[] = {
        {"example-clockwise", false, "example-result", nullptr},
        {"example-counterclockwise", false, "example-result", nullptr},
        {"example-usual", true, "example-usual-result", "example-usual-residuals"},
    };
    TestWindowServices services;
    const messages::ScopedAssistant box{services.messages};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::vector<QStringList> angleRows = tableRows(page, QString::fromLatin1(c.table));
        ASSERT_EQ(angleRows.size(), 6u);
        QStringList codes, angles;
        std::vector<QStringList> listed;  // the points in the order the angle codes name them
        for (const QStringList& row : angleRows) {
            const QStringList named = row[0].split(QLatin1Char(' '));
            ASSERT_EQ(named.size(), 3) << row[0].toStdString();
            ASSERT_TRUE(known.contains(named[0]) && known.contains(named[1]) && known.contains(named[2]));
            const PlanePoint at = known[named[1]], first = known[named[0]], last = known[named[2]];
            const double expected = c.firstToLast ? clockwiseGrads(at, first, last) : clockwiseGrads(at, last, first);
            EXPECT_NEAR(row[1].toDouble(), expected, 0.00005) << row[0].toStdString();
            codes << row[0];
            angles << row[1];
            if (codes.size() % 2 == 1)
                for (const QStringList& point : pointRows)
                    if (point[0] == named[1])
                        listed.push_back(point);
        }

        const QPointer<MultipleIntersectionWindow> window = new MultipleIntersectionWindow(services);
        window->show();
        typeRows(*window->Grid(0), listed);
        std::vector<QStringList> typedAngles;
        for (const QString& angle : angles)
            typedAngles.push_back({QString(), angle});
        typeRows(*window->Grid(1), typedAngles);
        EXPECT_EQ(columnTexts(*window->Grid(1), 1), codes);
        press(*window, "calc");
        EXPECT_TRUE(box.requests().empty());
        EXPECT_EQ(window->txtOutput(0)->toPlainText(),
                  elementText(page, QString::fromLatin1(c.result)).replace(QStringLiteral(", "), QStringLiteral("\n")));
        const QStringList residuals = c.residuals
                                          ? elementText(page, QString::fromLatin1(c.residuals)).split(QStringLiteral(", "))
                                          : QStringList(6, QStringLiteral("0"));
        EXPECT_EQ(columnTexts(*window->Grid(1), 3), residuals);
        delete window.data();
    }
}

}  // namespace multiple_intersection_help_test
