#include "exchange/cad/acad_commands.h"

#include "core/lines.h"
#include "core/number_text.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "exchange/cad/drawing_failure.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_window.h"
#include "core/core_context.h"

#include <QApplication>
#include <QThread>

#include <charconv>
#include <cmath>

namespace ΕντολέςACAD {

namespace {

constexpr double kFar = 1000000.0;      // the second point of a construction line
constexpr double kEquationHeight = 0.4;  // height of an equation text
constexpr int kLabelColor = 132;
constexpr int kMaxEquationRetries = 100;  // the user is asked each time; a bound all the same
constexpr int kMaxSetNames = 100;

cad::Point3 at(double x, double y)
{
    return {x, y, 0.0};
}

// The leading number of a version text ("15.0s" gives 15); 0 when there is none.
double versionNumber(const std::string& text)
{
    double value = 0.0;
    std::size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
    std::from_chars(text.data(), text.data() + end, value);
    return value;
}

// A selection set made by a command; it is deleted when the command ends, whatever
// happens. A taken name is passed over for the next free one, within a bound.
class TemporarySet {
public:
    TemporarySet(cad::Drawing& d, const std::string& name) : drawing_(d)
    {
        for (int i = 0; i < kMaxSetNames && !set_; ++i) {
            const std::string candidate = i == 0 ? name : name + "_" + std::to_string(i);
            if (!d.selectionSets().find(candidate))
                set_ = &d.selectionSets().add(candidate);
        }
        if (!set_)
            throw cad::DrawingError("Δεν βρέθηκε ελεύθερο όνομα επιλογής");
    }
    ~TemporarySet()
    {
        if (set_ && drawing_.selectionSets().find(set_->name()) == set_)
            set_->Delete();
    }
    TemporarySet(const TemporarySet&) = delete;
    TemporarySet& operator=(const TemporarySet&) = delete;
    cad::SelectionSet& operator*() const { return *set_; }
    cad::SelectionSet* operator->() const { return set_; }

private:
    cad::Drawing& drawing_;
    cad::SelectionSet* set_ = nullptr;
};

// The point where the perpendicular through P meets a parallel of the line.
std::optional<PointRecord> footOn(const LineRecord& parallel, const LineRecord& perpendicular)
{
    // Both in the form y = a·x + b (Kind 0) or x = a·y + b (Kind 1).
    auto asGeneral = [](const LineRecord& l) {
        // A·x + B·y = C
        struct G { double A, B, C; };
        return l.Kind == 0 ? G{-l.a, 1.0, l.b} : G{1.0, -l.a, l.b};
    };
    const auto p = asGeneral(parallel);
    const auto q = asGeneral(perpendicular);
    const double det = p.A * q.B - p.B * q.A;
    if (!std::isfinite(det) || det == 0.0)
        return std::nullopt;
    return PointRecord{(p.C * q.B - p.B * q.C) / det, (p.A * q.C - p.C * q.A) / det, {}};
}

// Places the equation text near a picked point: on whichever of the two parallels
// (1.0 below, 0.6 above) the perpendicular from the pick meets closer to it.
void placeEquation(cad::Drawing& d, const LineRecord& line, const PointRecord& pick, std::int16_t decimals,
                   const CoreContext& context)
{
    const LineRecord normal = mthΓεωμετρία::Κάθετη_Από_Σημείο(line, pick);
    const double h = kEquationHeight;
    const LineRecord below = mthΓεωμετρία::Παράλληλη_Σε_Απόσταση(line, 2 * h + h / 2, 0);
    const LineRecord above = mthΓεωμετρία::Παράλληλη_Σε_Απόσταση(line, h + h / 2, 1);
    const auto f1 = footOn(below, normal);
    const auto f2 = footOn(above, normal);
    if (!f1 || !f2)
        throw cad::DrawingError("Δεν βρέθηκε θέση για την εξίσωση της ευθείας");
    const double d1 = std::hypot(f1->X - pick.X, f1->Y - pick.Y);
    const double d2 = std::hypot(f2->X - pick.X, f2->Y - pick.Y);
    const PointRecord& place = d1 < d2 ? *f1 : *f2;
    cad::TextEntity& text = d.modelSpace().addText(mthΓεωμετρία::Εξίσωση_Ευθείας(line, decimals, context),
                                                   at(place.X, place.Y), h);
    text.setRotation(line.Kind == 0 ? std::atan(line.a) : M_PI / 2 - std::atan(line.a));
}

// Asks through the assistant and tells whether the user chose the first button;
// closing the box or any other button is a no.
bool firstButtonChosen(const messages::MessageSink& sink, const std::string& buttons, const std::string& labels,
                       int assistantType)
{
    const auto answer = sink.Show_Assistant(buttons, labels, assistantType, "", -1, -1);
    const int* index = std::get_if<int>(&answer);
    return index && *index == 0;
}

// Asks for the pick near the line until the user picks or declines.
std::optional<cad::Point3> pickNearLine(cad::Drawing& d, const messages::MessageSink& sink)
{
    for (int attempt = 0; attempt < kMaxEquationRetries; ++attempt) {
        if (auto picked = d.utility().getPoint(std::nullopt, "ShortCUT --> Select a point near the Line to place "
                                                              "the Equation..."))
            return picked;
        if (!firstButtonChosen(sink, "Ναι|Όχι",
                               "Θέλετε να εμφανιστεί η εξίσωση ;|Αν θέλετε να εμφανιστεί η εξίσωση της ευθείας "
                               "θα πρέπει να επιλέξετε μια περιοχή κοντά στην ευθεία.",
                               2))
            return std::nullopt;
    }
    return std::nullopt;
}

// The depth of the event loops the interface thread is in: a command runs at the
// depth it was called at, and the questions and picks it waits for run deeper.
int loopDepth()
{
    return QThread::currentThread()->loopLevel();
}

// Holds the drawing for the command that attached it. It is deleted later: Qt carries
// out such a deletion only once control is back in the event loop that asked for it,
// never in the loops of the questions and picks the command waits for meanwhile, so
// the hold lasts as long as the command runs, however it ends.
class RunningCommand : public QObject {
public:
    explicit RunningCommand(cad::Application& app) : hold_(app), depth_(loopDepth()) {}
    int depth() const { return depth_; }

private:
    cad::CommandHold hold_;
    int depth_;
};

}  // namespace

CommandSet::~CommandSet()
{
    delete runningCommand_.data();
}

void CommandSet::Set_Pick_Windows(PickWindows windows)
{
    pickWindows_ = std::move(windows);
}

void CommandSet::showPrompt(const std::string& text)
{
    if (pickWindows_.showPrompt)
        pickWindows_.showPrompt(text);
    else if (auto* screen = pickScreen_)
        screen->Show_Pick_Prompt(text);
}

void CommandSet::closePrompt()
{
    if (pickWindows_.closePrompt)
        pickWindows_.closePrompt();
    else if (auto* screen = pickScreen_)
        screen->Close_Pick_Prompt();
}

void CommandSet::restoreMainWindow()
{
    if (pickWindows_.restoreMainWindow)
        pickWindows_.restoreMainWindow();
    else if (auto* screen = pickScreen_)
        screen->Show_Main_Window();
}

void CommandSet::restoreDrawingWindow()
{
    if (pickWindows_.restoreDrawingWindow)
        pickWindows_.restoreDrawingWindow();
    else
        Restore_Drawing_Window();
}

cad::Drawing& CommandSet::drawing()
{
    cad::Drawing* d = Active_Drawing();
    if (!d)
        throw cad::DrawingError("Δεν υπάρχει ανοιχτό σχέδιο");
    return *d;
}

void CommandSet::Restore_Drawing_Window()
{
    cad::Application& app = attached_ ? *attached_ : app_;
    if (!QApplication::instance())
        return;
    app.showWindow();
    app.window().showMaximized();
}

cad::Drawing* CommandSet::Active_Drawing()
{
    return attached_ ? attached_->activeDocument() : nullptr;
}

bool CommandSet::ACAD_Connect(bool Quiet)
{
    // While the tools window holds the connection every command works on the
    // application attached then; a drawing closed meanwhile is asked for as when none
    // was open.
    cad::Application& app = ACAD_Held() && attached_ ? *attached_ : app_;
    for (;;) {
        if (app.isRunning()) {
            attach(app);
            return true;
        }
        if (Quiet) {
            connected_ = false;
            return false;
        }
        if (!firstButtonChosen(sink_, "Ξανά|Άκυρο",
                               "Παρακαλώ ξεκινήστε το AutoCAD και πατήστε 'Ξανά'|Αν θέλετε πριν πατήσετε 'Ξανά "
                               "ανοίξτε το σχέδιο στο οποίο θέλετε να δουλέψετε.",
                               4)) {
            connected_ = false;
            return false;
        }
        // The drawing application lives in the program: asking again starts it with
        // an empty drawing, in its window, unless the user opened one meanwhile.
        if (!app.isRunning()) {
            if (QApplication::instance())
                app.showWindow();
            else
                app.newDrawing();
        }
    }
}

void CommandSet::attach(cad::Application& app)
{
    if (!ACAD_Held()) {
        attached_ = &app;
        version_ = app.version();
        connected_ = true;
    }
    holdForRunningCommand(app);
    // A drawing the program works on is never left without its window.
    if (app.hasWindow() && !app.window().isVisible())
        app.window().show();
}

void CommandSet::holdForRunningCommand(cad::Application& app)
{
    // A command that runs inside another one's question finds the outer hold, which
    // outlasts it.
    if (runningCommand_ || !QCoreApplication::instance())
        return;
    runningCommand_ = new RunningCommand(app);
    runningCommand_->deleteLater();
}

bool CommandSet::outerCommandRuns() const
{
    const auto* running = static_cast<const RunningCommand*>(runningCommand_.data());
    return running && running->depth() < loopDepth();
}

void CommandSet::ACAD_Release()
{
    if (outerCommandRuns())
        return;
    delete runningCommand_.data();
    if (!ACAD_Held())
        attached_ = nullptr;
}

bool CommandSet::ACAD_Layer_Command(const std::string& LayerName, std::int32_t Op, const std::string& NewName)
{
    bool exists = false;
    reportingFailures(sink_, kDrawingFailure, "ACAD_Layer_Command", [&] {
        cad::Drawing& d = drawing();
        switch (Op) {
        case 0: d.setActiveLayer(LayerName); break;
        case 1: d.layers().remove(LayerName); break;
        case 2:
            d.layers().add(LayerName);
            d.setActiveLayer(LayerName);
            break;
        case 3: {
            TemporarySet set(d, "ZuzozeDer1");
            set->select(5, {{8, LayerName}});
            set->erase();
            d.update();
            break;
        }
        case 4:
            for (std::size_t i = 0; i < d.layers().count() && !exists; ++i)
                exists = d.layers().item(i).name == LayerName;
            break;
        case 5: d.layers().rename(LayerName, NewName); break;
        default: throw cad::DrawingError("Άγνωστη λειτουργία layer: " + std::to_string(Op));
        }
    });
    return exists;
}

std::string CommandSet::ACAD_Active_Layer()
{
    const cad::Drawing* d = Active_Drawing();
    return d ? d->activeLayer() : std::string();
}

cad::LineEntity* CommandSet::ACAD_Add_Line(const PointRecord& P1, const PointRecord& P2, std::optional<int> Color)
{
    cad::LineEntity* line = nullptr;
    reportingFailures(sink_, kDrawingFailure, "ACAD_Add_Line", [&] {
        cad::Drawing& d = drawing();
        line = &d.modelSpace().addLine(at(P1.X, P1.Y), at(P2.X, P2.Y));
        if (Color)
            line->setColor(*Color);
        d.update();
    });
    return line;
}

cad::CircleEntity* CommandSet::ACAD_Add_Circle(const PointRecord& Centre, double Radius, std::optional<std::int16_t> Color)
{
    cad::CircleEntity* circle = nullptr;
    reportingFailures(sink_, kDrawingFailure, "ACAD_Add_Circle", [&] {
        cad::Drawing& d = drawing();
        circle = &d.modelSpace().addCircle(at(Centre.X, Centre.Y), Radius);
        if (Color)
            circle->setColor(*Color);
        d.update();
    });
    return circle;
}

cad::TextEntity* CommandSet::ACAD_Add_Text(double X, double Y, const std::string& Text, double Height,
                               std::optional<std::int16_t> Color)
{
    cad::TextEntity* text = nullptr;
    reportingFailures(sink_, kDrawingFailure, "ACAD_Add_Text", [&] {
        cad::Drawing& d = drawing();
        text = &d.modelSpace().addText(Text, at(X, Y), Height);
        if (Color)
            text->setColor(*Color);
        d.update();
    });
    return text;
}

void CommandSet::ACAD_Label_Point(const PointRecord& Point, bool ShowCode, std::int16_t Decimals)
{
    reportingFailures(sink_, kDrawingFailure, "ACAD_Label_Point", [&] {
        cad::Drawing& d = drawing();
        const auto& settings = settings_;
        const double h1 = std::abs(static_cast<double>(settings.Height1));
        const double h2 = std::abs(static_cast<double>(settings.Height2));
        const double x = Point.X + h2 / 2 + h1 / 2;
        if (ShowCode && !Point.Code.empty())
            d.modelSpace().addText(Point.Code, at(x, Point.Y), h1).setColor(kLabelColor);
        if (Decimals != -1) {
            const int decimals = Decimals;
            const std::string coordinates = number_text::Number_To_Text(Point.X, decimals) + ", " +
                                            number_text::Number_To_Text(Point.Y, decimals);
            d.modelSpace().addText(coordinates, at(x, Point.Y - 1.5 * h1), h1).setColor(kLabelColor);
        }
        d.update();
    });
}

void CommandSet::ACAD_Draw_Line(const LineRecord& Line, bool ShowEquation, bool DrawLine, std::optional<int> Color,
                                std::int16_t Decimals)
{
    reportingFailures(sink_, kDrawingFailure, "ACAD_Draw_Line", [&] {
        cad::Drawing& d = drawing();
        const LineRecord& line = Line;
        if (line.Kind != 0 && line.Kind != 1)
            throw cad::DrawingError("Μη έγκυρο είδος ευθείας: " + std::to_string(line.Kind));
        if (DrawLine) {
            cad::Point3 first = at(0, line.b);
            cad::Point3 second = at(kFar, line.a * kFar + line.b);
            if (line.Kind == 1) {
                std::swap(first.x, first.y);
                std::swap(second.x, second.y);
            }
            cad::XlineEntity& xline = d.modelSpace().addXline(first, second);
            if (Color)
                xline.setColor(*Color);
        }
        if (!ShowEquation)
            return;
        showPrompt("Επιλέξτε ένα σημείο κοντά στο οποίο θα εμφανιστεί η εξίσωση...");
        if (!olderVersion())
            restoreDrawingWindow();
        std::optional<cad::Point3> picked;
        try {
            picked = pickNearLine(d, sink_);
        } catch (...) {
            closePrompt();
            restoreMainWindow();
            throw;
        }
        closePrompt();
        if (picked)
            placeEquation(d, line, PointRecord{picked->x, picked->y, {}}, Decimals, coreContextOf(settings_, sink_));
        d.update();
        restoreMainWindow();
    });
}

std::vector<cad::Entity*> CommandSet::ACAD_Select_Points(const std::string& EntityName)
{
    std::vector<cad::Entity*> picked;
    reportingFailures(sink_, kDrawingFailure, "ACAD_Select_Points", [&] {
        cad::Drawing& d = drawing();
        if (versionNumber(attached_->version()) >= 15) {
            if (cad::SelectionSet* old = d.selectionSets().find("SS1"))
                old->Delete();
        }
        TemporarySet set(d, "SS1");
        cad::SelectionFilter filter;
        if (EntityName.empty())
            filter = {{-4, "<OR"}, {0, "Point"}, {2, kPointBlockName}, {-4, "OR>"}};
        else
            filter = {{0, EntityName}};
        if (!set->selectOnScreen(filter))
            return;
        for (std::size_t i = 0; i < set->count(); ++i)
            picked.push_back(set->item(i));
    });
    return picked;
}

void CommandSet::ACAD_Regen()
{
    reportingFailures(sink_, kDrawingFailure, "ACAD_Regen", [&] { drawing().regen(true); });
}

PointRecord ACAD_Selected_Point(const cad::Entity& entity)
{
    if (entity.kind() == cad::EntityKind::BlockReference) {
        const auto& ref = static_cast<const cad::BlockReference&>(entity);
        return {ref.insertionPoint().x, ref.insertionPoint().y, ACAD_Point_Block_Code(entity)};
    }
    if (entity.kind() == cad::EntityKind::Point) {
        const auto& p = static_cast<const cad::PointEntity&>(entity).coordinates();
        return {p.x, p.y, {}};
    }
    return failedPoint();
}

}  // namespace ΕντολέςACAD
