#include "exchange/cad/tools/cad_tools_window.h"

#include "controls/common/control_units.h"
#include "controls/textbox/morvexbox.h"
#include "controls/trayicon/ktrayicon.h"
#include "core/lines.h"
#include "core/messages.h"
#include "core/run_reporting.h"
#include "core/number_text.h"
#include "core/point_text.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tools/building_band.h"
#include "exchange/cad/tools/coordinate_grid.h"
#include "exchange/cad/tools/grid_options_dialog.h"
#include "exchange/cad/tools/point_transfers.h"
#include "exchange/cad/tools/progress_window.h"
#include "exchange/cad/point_marking.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "core/point_sources.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/cad/drawing.h"
#include "platform/cad/entities.h"
#include "platform/cad/drawing_types.h"
#include "exchange/results/result_menus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using control_units::placeInTwips;

namespace {

const QString kCaption = QStringLiteral("Εργαλεία του AutoCAD");
const std::string kMessageTitle = "Εργαλεία AutoCAD";
const QString kHelpPage = QStringLiteral("Manual\\Manual_AutoCADTools.htm");
const QString kTrayToolTip = QStringLiteral(" Ζαρμέτη ");

// Window heights in twips with the input row shown and hidden, and the part of them
// that the caption and the borders take.
constexpr int kWidthTwips = 5496;
constexpr int kClientWidthTwips = 5475;  // the instruction line's width
constexpr int kLeftTwips = 6312;
constexpr int kTopTwips = 4356;
constexpr int kRowShownTwips = 1980;
constexpr int kRowHiddenTwips = 1590;
constexpr int kFrameTwips = 390;
constexpr int kLineSlopeDecimals = 8;
// The input row's designed places: the caption, the first label and box, the second
// label and box (the boxes by their left and right edges).
constexpr int kRowCaptionLeftTwips = 90;
constexpr int kLabel1LeftTwips = 870;
constexpr int kBox1LeftTwips = 1140;
constexpr int kBox1RightTwips = 3045;
constexpr int kLabel2LeftTwips = 3090;
constexpr int kBox2LeftTwips = 3360;
constexpr int kBox2RightTwips = 5025;

const QString kNumberExampleA = QStringLiteral("π.χ. 1.877654");
const QString kNumberExampleB = QStringLiteral("π.χ. -541.84");
const QString kPointExample = QStringLiteral("π.χ. 32.4345,65.234 ή  #43 ή &76");

struct ToolbarKey {
    const char* key;
    const char* toolTip;
    QStyle::StandardPixmap icon;
};
const ToolbarKey kToolbarKeys[] = {
    {"line", "Σχεδίαση Ευθείας", QStyle::SP_ArrowRight},
    {"point", "Ραπορτάρισμα Σημείου", QStyle::SP_DialogApplyButton},
    {"circle", "Σχεδίαση Κύκλου", QStyle::SP_BrowserReload},
    {"id", "Λήψη Ιδιοτήτων Γραμμών ή Σημείων", QStyle::SP_MessageBoxInformation},
    {"fromExcel", "Ραπορτάρισμα Σημείων από το Excel", QStyle::SP_ArrowDown},
    {"toExcel", "Εξαγωγή Σημείων στο Excel", QStyle::SP_ArrowUp},
    {"grid", "Δημιουργία Καννάβου", QStyle::SP_FileDialogDetailedView},
    {"building", "Διαγράμμιση Κτιρίων", QStyle::SP_DirHomeIcon},
    {"help", "Βοήθεια", QStyle::SP_DialogHelpButton},
    {"ok", "Κλείσιμο", QStyle::SP_DialogCloseButton},
};

void tellUser(const messages::MessageSink& sink, const std::string& text)
{
    sink.Show_Assistant("", kMessageTitle + "|" + text, 1, "", -1, -1);
}

// A typed point, or nothing after a message. An "&" code would come back without
// coordinates (and be drawn at the origin): this window is already in the drawing, so
// it refuses the code.
std::optional<PointRecord> readPoint(const MorvexBox& box, const CoreContext& context)
{
    const point_text::PointReading reading = point_text::Parse_Point(box.Text().toStdString(), true, context);
    if (reading.missing())
        return std::nullopt;
    if (reading.toPick()) {
        tellUser(context.sink, "Εδώ δώστε συντεταγμένες (π.χ. 34.213,65.322) ή κωδικό σημείου του Excel (π.χ. #54). "
                 "Για σημείο του σχεδίου χρησιμοποιήστε τη Λήψη Ιδιοτήτων.");
        return std::nullopt;
    }
    return reading.point;
}

bool holdsNumber(const MorvexBox& box)
{
    return number_text::Read_Number(box.Text().toStdString()).has_value();
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

}  // namespace

CadToolsWindow::CadToolsWindow(const result_menus::Documents& documents, QWidget* mainWindow,
                               const TrayBackendFactory& trayBackend)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      documents_(documents),
      points_{&documents.excel, nullptr, nullptr}
{
    // The name the shell registers the window under (window_names::frmAutoCAD).
    setObjectName(QStringLiteral("frmAutoCAD"));
    setWindowTitle(kCaption);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));  // &H00C0FFFF&
    setPalette(palette);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());

    move(twips::toPixels(kLeftTwips), twips::toPixels(kTopTwips));
    buildToolbar();
    buildInputRow();
    buildTrayMenu();
    KTrayIcon1_ = new KTrayIcon(trayBackend, this);
    KTrayIcon1_->setObjectName(QStringLiteral("KTrayIcon1"));
    Εμφάνιση_Πεδίων(true);
}

CadToolsWindow::~CadToolsWindow()
{
    if (activated_)
        Form_Unload();
}

void CadToolsWindow::buildToolbar()
{
    Toolbar1_ = new QToolBar(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setIconSize(QSize(16, 16));
    placeInTwips(Toolbar1_, 0, 0, kWidthTwips, 348);
    for (const ToolbarKey& k : kToolbarKeys) {
        const QString key = QString::fromUtf8(k.key);
        QAction* action = Toolbar1_->addAction(style()->standardIcon(k.icon), QString());
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(k.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void CadToolsWindow::buildInputRow()
{
    lblCommandLine_ = makeLabel(this, "lblCommandLine", QString());
    lblCommandLine_->setWordWrap(true);
    lblCommandLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeInTwips(lblCommandLine_, 0, 495, 5475, 750);
    Label3_ = makeLabel(this, "Label3", QStringLiteral("Ευθεία :"));
    placeInTwips(Label3_, kRowCaptionLeftTwips, 1335, 705, 195);
    Label1_ = makeLabel(this, "Label1", QStringLiteral("y = "));
    placeInTwips(Label1_, kLabel1LeftTwips, 1335, 255, 195);
    Label2_ = makeLabel(this, "Label2", QStringLiteral("x + "));
    placeInTwips(Label2_, kLabel2LeftTwips, 1335, 255, 195);
    Morvex1_ = new MorvexBox(this);
    Morvex1_->setObjectName(QStringLiteral("Morvex1"));
    Morvex1_->setAppearance(0);
    Morvex1_->setText(QString());
    placeInTwips(Morvex1_, kBox1LeftTwips, 1305, kBox1RightTwips - kBox1LeftTwips, 285);
    Morvex2_ = new MorvexBox(this);
    Morvex2_->setObjectName(QStringLiteral("Morvex2"));
    Morvex2_->setAppearance(0);
    Morvex2_->setText(QString());
    placeInTwips(Morvex2_, kBox2LeftTwips, 1305, kBox2RightTwips - kBox2LeftTwips, 285);
    cmdLineFormat_ = new QPushButton(QStringLiteral("ax"), this);
    cmdLineFormat_->setObjectName(QStringLiteral("cmdLineFormat"));
    placeInTwips(cmdLineFormat_, 5085, 1305, 330, 285);
    cmdOk_ = new QPushButton(QStringLiteral("&Σχεδίαση"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    placeInTwips(cmdOk_, 3780, 945, 1635, 285);
    connect(cmdLineFormat_, &QPushButton::clicked, this, &CadToolsWindow::cmdLineFormat_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &CadToolsWindow::cmdOk_Click);
    // Pressing the labels drags the window as its caption would.
    for (QLabel* label : {lblCommandLine_, Label1_, Label2_, Label3_})
        label->installEventFilter(this);
}

void CadToolsWindow::buildTrayMenu()
{
    mnuTrayMenu_ = new QMenu(QStringLiteral("TrayMenu"), this);
    mnuTrayMenu_->setObjectName(QStringLiteral("mnuTrayMenu"));
    const QString captions[] = {QStringLiteral("Πάντα σε πρώτο πλάνο"), QStringLiteral("Επιστροφή στην Kel"),
                                QStringLiteral("-"), QStringLiteral("Κλείσιμο")};
    for (int i = 0; i < 4; ++i) {
        QAction* item = i == 2 ? mnuTrayMenu_->addSeparator() : mnuTrayMenu_->addAction(captions[i]);
        item->setObjectName(QStringLiteral("mnuTrayMenuItem(%1)").arg(i));
        if (i == 0) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        // A queued call: item 3 ends the program, which must not happen inside the
        // menu's own signal.
        connect(item, &QAction::triggered, this, [this, i] { mnuTrayMenuItem_Click(i); }, Qt::QueuedConnection);
    }
}

void CadToolsWindow::setHeightInTwips(int heightTwips)
{
    setFixedSize(twips::toPixels(kClientWidthTwips), twips::toPixels(heightTwips - kFrameTwips));
}

void CadToolsWindow::setOnTop(bool onTop)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window
    if (shown)
        show();
}

void CadToolsWindow::restoreDrawing()
{
    if (!documents_.acad.olderVersion())
        documents_.acad.Restore_Drawing_Window();
    // In front of the drawing also where the desktop ignores the topmost hint.
    raise();
}

void CadToolsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void CadToolsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The platform may never activate a window (an off-screen session): attach once
    // shown all the same, after the show has finished.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void CadToolsWindow::Form_Activate()
{
    // The retry question itself changes the activation: no second attach meanwhile.
    if (activated_ || unloaded_ || activating_)
        return;
    activating_ = true;
    while (!documents_.acad.ACAD_Connect(true)) {
        const auto answer = documents_.acad.messages().Show_Assistant("Ξανά|Άκυρο", kMessageTitle + "|Παρακαλώ ανοίξτε το AutoCAD", 0);
        const int* index = std::get_if<int>(&answer);
        if (!index || *index != 0) {
            activating_ = false;
            close();
            return;
        }
    }
    connectionHold_ = std::make_unique<ΕντολέςACAD::ConnectionHold>(documents_.acad);
    if (mainWindow_)
        mainWindow_->hide();
    setOnTop(keptOnTop());
    restoreDrawing();
    KTrayIcon1_->setTraymenu(mnuTrayMenu_);
    KTrayIcon1_->Add(mainWindow_ ? mainWindow_->windowIcon() : windowIcon(), kTrayToolTip);
    activated_ = true;
    activating_ = false;
    raise();
}

void CadToolsWindow::Form_Unload()
{
    activated_ = false;
    unloaded_ = true;
    KTrayIcon1_->Remove();
    connectionHold_.reset();
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

void CadToolsWindow::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void CadToolsWindow::mnuTrayMenuItem_Click(int Index)
{
    switch (Index) {
    case 0: {
        QAction* item = mnuTrayMenu_->actions().front();
        setOnTop(item->isChecked());
        break;
    }
    case 1:
        close();
        break;
    case 3: {
        // The program's normal exit, with its questions about unsaved work; when the
        // user keeps the program, the main window is back on screen.
        QPointer<QWidget> main = mainWindow_;
        close();
        if (main)
            main->close();
        break;
    }
    default:
        break;
    }
}

void CadToolsWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow();
    QWidget::mousePressEvent(event);
}

bool CadToolsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CadToolsWindow::dragWindow()
{
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

void CadToolsWindow::Εμφάνιση_Πεδίων(bool Hide)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label3_, Label1_, Morvex1_, Label2_, Morvex2_,
                                                      cmdLineFormat_, cmdOk_})
        w->setVisible(!Hide);
    setHeightInTwips(Hide ? kRowHiddenTwips : kRowShownTwips);
}

void CadToolsWindow::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("line")) {
        startLineMode();
    } else if (key == QLatin1String("point")) {
        startPointMode();
    } else if (key == QLatin1String("circle")) {
        startCircleMode();
    } else if (key == QLatin1String("id")) {
        Στοιχεία_Οντότητας();
    } else if (key == QLatin1String("grid")) {
        runGridCommand();
    } else if (key == QLatin1String("fromExcel")) {
        Εμφάνιση_Πεδίων(true);
        Σημεία_Excel_To_AutoCAD();
    } else if (key == QLatin1String("toExcel")) {
        Εμφάνιση_Πεδίων(true);
        Σημεία_AutoCAD_To_Excel();
    } else if (key == QLatin1String("building")) {
        Εμφάνιση_Πεδίων(true);
        Κτίριο_Διαγράμμιση();
    } else if (key == QLatin1String("help")) {
        showHelp();
    } else if (key == QLatin1String("ok")) {
        close();
    }
    raiseAfterCommand();
}

void CadToolsWindow::raiseAfterCommand()
{
    // A pick brings the drawing in front; where the desktop does not keep this window
    // on top by itself, it comes back in front when the command is done.
    if (isVisible())
        raise();
}

void CadToolsWindow::startLineMode()
{
    Εμφάνιση_Πεδίων(false);
    setRowCaption(QStringLiteral("Ευθεία :"));
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε τα στοιχεία της ευθείας (εξίσωση, αρχή-τέλος με συντεταγμένες ή κωδικούς σημείων (#32, #2) - με "
        "ανοιχτό φύλλο του Excel που περιέχει σημεία)"));
    Morvex2_->setNegatives(true);
    cmdLineFormat_->setText(QStringLiteral("Σ"));
    cmdLineFormat_Click();
    mode_ = LineMode;
}

void CadToolsWindow::showPointRow(int heightTwips)
{
    setHeightInTwips(heightTwips);
    setRowCaption(QStringLiteral("Σημείο :"));
    Label3_->setVisible(true);
    Label1_->setVisible(false);
    Label2_->setVisible(false);
    Morvex2_->setVisible(false);
    Morvex1_->setVisible(true);
    Morvex1_->setEnter_Type(2);
}

void CadToolsWindow::startPointMode()
{
    showPointRow(kRowShownTwips);
    cmdOk_->setVisible(true);
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε συντεταγμένες σημείου (π.χ. 34.213,65.322) ή κωδικό σημείου (π.χ. #54) αν υπάρχει ανοιχτό φύλλο "
        "Excel με σημεία"));
    mode_ = PointMode;
}

void CadToolsWindow::setRowCaption(const QString& text)
{
    Label3_->setText(text);
    layOutInputRow();
}

void CadToolsWindow::layOutInputRow()
{
    // From left to right each text takes its own width and the next control starts a
    // blank after it, never left of its designed place; the boxes keep their right
    // edges, so a wider text narrows the box after it rather than slipping under it.
    const int gap = fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 1;
    const auto placeText = [](QLabel* label, int designLeft, int after) {
        label->setGeometry(std::max(designLeft, after), label->y(), label->sizeHint().width(), label->height());
        return label->geometry().right() + 1;
    };
    const auto placeBox = [](QWidget* box, int designLeft, int designRight, int after) {
        const int left = std::max(designLeft, after);
        box->setGeometry(left, box->y(), std::max(designRight - left, 0), box->height());
    };
    int next = placeText(Label3_, twips::toPixels(kRowCaptionLeftTwips), 0) + gap;
    next = placeText(Label1_, twips::toPixels(kLabel1LeftTwips), next) + gap;
    placeBox(Morvex1_, twips::toPixels(kBox1LeftTwips), twips::toPixels(kBox1RightTwips), next);
    next = placeText(Label2_, twips::toPixels(kLabel2LeftTwips), Morvex1_->geometry().right() + 1 + gap) + gap;
    placeBox(Morvex2_, twips::toPixels(kBox2LeftTwips), twips::toPixels(kBox2RightTwips), next);
}

void CadToolsWindow::startCircleMode()
{
    setHeightInTwips(kRowShownTwips);
    setRowCaption(QStringLiteral("Κύκλος :"));
    Label1_->setText(QStringLiteral("Κ :"));
    Label2_->setText(QStringLiteral("R :"));
    layOutInputRow();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3_, Label1_, Label2_, Morvex1_, Morvex2_, cmdOk_})
        w->setVisible(true);
    Morvex1_->setEnter_Type(2);
    Morvex2_->setEnter_Type(1);
    Morvex2_->setNegatives(false);
    lblCommandLine_->setText(QStringLiteral(
        "Δώστε συντεταγμένες του κέντρου (π.χ. 34.213,65.322) ή κωδικό σημείου (π.χ. #54) αν υπάρχει ανοιχτό "
        "φύλλο Excel με σημεία και την ακτίνα R"));
    mode_ = CircleMode;
}

void CadToolsWindow::cmdLineFormat_Click()
{
    const QString format = cmdLineFormat_->text();
    if (format == QStringLiteral("Σ")) {
        cmdLineFormat_->setText(QStringLiteral("ax"));
        Label1_->setText(QStringLiteral("y ="));
        Label2_->setText(QStringLiteral("x +"));
        Morvex1_->setEnter_Type(1);
        Morvex2_->setEnter_Type(1);
        Morvex2_->setVisible(true);
        Morvex1_->setToolTipText(kNumberExampleA);
        Morvex2_->setToolTipText(kNumberExampleB);
    } else if (format == QStringLiteral("ax")) {
        cmdLineFormat_->setText(QStringLiteral("ay"));
        Label1_->setText(QStringLiteral("x ="));
        Label2_->setText(QStringLiteral("y +"));
    } else if (format == QStringLiteral("ay")) {
        cmdLineFormat_->setText(QStringLiteral("Σ"));
        Label1_->setText(QStringLiteral("Σ1"));
        Label2_->setText(QStringLiteral("Σ2"));
        Morvex1_->setEnter_Type(2);
        Morvex2_->setEnter_Type(2);
        Morvex1_->setToolTipText(kPointExample);
        Morvex2_->setToolTipText(kPointExample);
    }
    layOutInputRow();
}

void CadToolsWindow::cmdOk_Click()
{
    switch (mode_) {
    case LineMode: drawLine(); break;
    case PointMode: markPoint(); break;
    case CircleMode: drawCircle(); break;
    case NoMode: break;
    }
    raiseAfterCommand();
}

bool CadToolsWindow::drawLine()
{
    const QString format = cmdLineFormat_->text();
    LineRecord line;
    if (format == QStringLiteral("ax") || format == QStringLiteral("ay")) {
        // An empty box would draw y = 0·x + 0: both must hold a number.
        if (!holdsNumber(*Morvex1_) || !holdsNumber(*Morvex2_)) {
            tellUser(documents_.acad.messages(), "Δώστε αριθμό και στα δύο πεδία της εξίσωσης.");
            return false;
        }
        line = LineRecord{Morvex1_->Number(), Morvex2_->Number(), format == QStringLiteral("ax") ? 0 : 1};
    } else if (format == QStringLiteral("Σ")) {
        const auto first = readPoint(*Morvex1_, readingContext());
        if (!first)
            return false;
        const auto second = readPoint(*Morvex2_, readingContext());
        if (!second)
            return false;
        line = mthΓεωμετρία::Ευθεία_Δύο_Σημείων(*first, *second, readingContext());
    } else {
        return false;
    }
    const auto decimals = std::max(Morvex1_->Accuracy(), Morvex2_->Accuracy());
    result_menus::mnuLine_Click(documents_, PopUpLineData{line.a, line.b, line.Kind, decimals}, 1);
    return true;
}

bool CadToolsWindow::markPoint()
{
    const auto point = readPoint(*Morvex1_, readingContext());
    if (!point)
        return false;
    result_menus::mnuPoint_Place_Click(documents_, PopUpPointData{point->X, point->Y, Morvex1_->Accuracy()}, 1);
    return true;
}

bool CadToolsWindow::drawCircle()
{
    const auto centre = readPoint(*Morvex1_, readingContext());
    if (!centre)
        return false;
    const auto radius = number_text::Read_Number(Morvex2_->Text().toStdString());
    if (!radius || !(*radius > 0)) {
        tellUser(documents_.acad.messages(), "Η ακτίνα του κύκλου πρέπει να είναι θετικός αριθμός.");
        return false;
    }
    return documents_.acad.ACAD_Add_Circle(*centre, *radius, std::int16_t{0}) != nullptr;
}

CoreContext CadToolsWindow::readingContext()
{
    return coreContextOf(documents_.acad.settings(), documents_.acad.messages(), &points_);
}

void CadToolsWindow::showHelp()
{
    if (showHelp_)
        showHelp_(kHelpPage);
}

void CadToolsWindow::showLineRow(const LineRecord& line)
{
    Εμφάνιση_Πεδίων(false);
    setRowCaption(QStringLiteral("Ευθεία :"));
    Morvex2_->setNegatives(true);
    // The switch from "Σ" gives y = a·x + b, from "ax" x = a·y + b.
    cmdLineFormat_->setText(line.Kind == 0 ? QStringLiteral("Σ") : QStringLiteral("ax"));
    cmdLineFormat_Click();
    const int decimals = documents_.acad.settings().Ακρίβεια;
    Morvex1_->setText(QString::fromStdString(number_text::Number_To_Text(line.a, kLineSlopeDecimals)));
    Morvex2_->setText(QString::fromStdString(number_text::Number_To_Text(line.b, decimals)));
}

void CadToolsWindow::Στοιχεία_Οντότητας()
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral("Επιλέξτε γραμμή ή σημείο...\r\nLine - Construction Line - Ray - Point - "
                                            "PointBlock (DovuzeVizaz)"));
    cad::Drawing* drawing = documents_.acad.Active_Drawing();
    if (!drawing) {
        lblCommandLine_->clear();
        return;
    }
    restoreDrawing();
    std::optional<cad_tools::Identified> found;
    messages::runReporting(documents_.acad.messages(), [&] { found = cad_tools::Select_And_Identify(*drawing, documents_.acad.ACAD_Version(),
                                                                  readingContext()); },
                           "Σφάλμα κατά τη λήψη στοιχείων οντότητας", "Στοιχεία_Οντότητας", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
    if (!found)
        return;
    if (const auto* line = std::get_if<LineRecord>(&*found)) {
        showLineRow(*line);
    } else if (const auto* point = std::get_if<PointRecord>(&*found)) {
        showPointRow(kRowShownTwips);
        cmdLineFormat_->setVisible(false);
        const int decimals = documents_.acad.settings().Ακρίβεια;
        Morvex1_->setText(QString::fromStdString(number_text::Number_To_Text(point->X, decimals) + ","
                                                 + number_text::Number_To_Text(point->Y, decimals)));
    }
}

void CadToolsWindow::runGridCommand()
{
    Εμφάνιση_Πεδίων(true);
    // A new dialog each time: every command starts from "1 : 200" and squares.
    GridOptionsDialog options(this);
    options.exec();
    if (options.Grid_Style() != 0)
        Σχεδίαση_Κανάβου(options.Κλίμακα(), options.Grid_Style());
}

namespace {

// More than this many lines and labels are asked for first: a small scale over a
// large rectangle could otherwise keep the program busy for a very long time.
constexpr std::int64_t kGridConfirmAbove = 20000;

cad::Point3 at(const cad_tools::GridPoint& p)
{
    return {p.x, p.y, 0};
}

PointRecord recordAt(const cad_tools::GridPoint& p)
{
    return PointRecord{p.x, p.y, {}};
}

// The drawing of version "14.0" (older) aligns a text by its horizontal alignment only.
void addGridLabel(cad::Drawing& drawing, const cad_tools::GridLabel& label, double height, bool upwards, bool older)
{
    const cad::Point3 p = at(label.at);
    cad::TextEntity& text = drawing.modelSpace().addText(label.text, p, height);
    constexpr int kRightAligned = 2;
    if (older)
        text.setHorizontalAlignment(kRightAligned);
    else
        text.setAlignment(kRightAligned);
    if (upwards) {
        text.move(text.insertionPoint(), p);
        text.rotate(p, std::numbers::pi / 2);
    }
    text.setTextAlignmentPoint(p);
}

}  // namespace

void CadToolsWindow::Σχεδίαση_Κανάβου(std::int16_t Scale, std::int16_t Style)
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral(
        "Επιλέξτε το κάτω αριστερά άκρο του καννάβου (περίπου, θα στρογγυλοποιηθεί αυτόματα)"));
    cad::Drawing* drawing = documents_.acad.Active_Drawing();
    if (!drawing)
        return;
    restoreDrawing();
    const auto p1 = drawing->utility().getPoint(std::nullopt, "ShortCut ---> Select the lower left corner of the grid ...");
    if (!p1)
        return;
    lblCommandLine_->setText(QStringLiteral(
        "Επιλέξτε το πάνω δεξιά άκρο του καννάβου (περίπου, θα στρογγυλοποιηθεί αυτόματα)"));
    const auto p2 = drawing->utility().getCorner(*p1, "ShortCut ---> Select the upper right corner of the grid ...");
    if (!p2)
        return;
    if (p2->x < p1->x || p2->y < p1->y) {
        lblCommandLine_->setText(
            QStringLiteral("ΛΑΘΟΣ - Επιλέξτε πρώτα το κάτω-αριστερά άκρο και στη συνέχεια το πάνω-δεξιά."));
        return;
    }
    const cad_tools::GridPoint lowerLeft{p1->x, p1->y};
    const cad_tools::GridPoint upperRight{p2->x, p2->y};
    const std::int64_t count = cad_tools::Grid_Entity_Count(Scale, Style, lowerLeft, upperRight);
    if (count > kGridConfirmAbove) {
        const auto answer = documents_.acad.messages().Show_Assistant(
            "Ναι|Όχι", "Σχεδίαση Κανάβου|Ο κάνναβος θα έχει " + std::to_string(count)
                           + " γραμμές και κείμενα και η σχεδίαση θα διαρκέσει πολύ. Θέλετε να συνεχίσετε ;",
            2);
        const int* index = std::get_if<int>(&answer);
        if (!index || *index != 0) {
            lblCommandLine_->clear();
            return;
        }
    }
    lblCommandLine_->setText(QStringLiteral("Παρακαλώ περιμένετε..."));
    const cad_tools::GridPlan grid = cad_tools::Plan_Grid(Scale, Style, lowerLeft, upperRight);
    messages::runReporting(documents_.acad.messages(),
        [&] {
            for (const auto& line : grid.lines)
                documents_.acad.ACAD_Add_Line(recordAt(line.from), recordAt(line.to));
            for (const auto& label : grid.rowLabels)
                addGridLabel(*drawing, label, grid.height, false, documents_.acad.olderVersion());
            for (const auto& label : grid.columnLabels)
                addGridLabel(*drawing, label, grid.height, true, documents_.acad.olderVersion());
        },
        "Σφάλμα κατά τη σχεδίαση του καννάβου", "Σχεδίαση_Κανάβου", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
}

bool CadToolsWindow::keptOnTop() const
{
    return mnuTrayMenu_->actions().front()->isChecked();
}

ProgressWindow* CadToolsWindow::showProgress(const QString& tag, const QString& title, int minimum, int maximum)
{
    if (gradient_)
        gradient_->close();
    gradient_ = new ProgressWindow(documents_.excel, documents_.acad, this);
    gradient_->setTag(tag);
    gradient_->show();
    gradient_->Label1()->setText(title);
    gradient_->Rearrange_Windows();
    gradient_->ProgressBar()->setRange(minimum, maximum);
    gradient_->ProgressBar()->setValue(minimum);
    return gradient_;
}

void CadToolsWindow::Σημεία_Excel_To_AutoCAD()
{
    // The attach questions must be able to come in front; the window is topmost again
    // on every way out.
    setOnTop(false);
    const auto onTopAgain = qScopeGuard([this] { setOnTop(keptOnTop()); });
    if (!documents_.excel.EXCEL_Connect() || !documents_.acad.ACAD_Connect(false))
        return;
    cad_tools::SheetPoints rows;
    // Where there is nothing to transfer, or the transfer failed (reported), the
    // transfer ends without a word about skipped rows.
    bool transferred = false;
    messages::runReporting(documents_.acad.messages(), [&] {
        const std::string& layer = documents_.acad.settings().Layer;
        if (!documents_.acad.ACAD_Layer_Command(layer, 4))
            documents_.acad.ACAD_Layer_Command(layer, 2);
        documents_.acad.ACAD_Layer_Command(layer, 0);
        const workbook::Sheet* sheet = documents_.excel.EXCEL_ActiveSheet();
        if (!sheet)
            return;
        const bool plainPoints = documents_.acad.olderVersion();
        if (!plainPoints && !documents_.acad.ACAD_Create_Point_Block())
            return;
        rows = cad_tools::Read_Sheet_Points(*sheet);
        if (rows.lastRow <= 1)
            return;
        ProgressWindow* progress = showProgress(QStringLiteral("Excel"),
                                                QStringLiteral("Μεταφορά σημείων : Excel -> AutoCAD"), 1, rows.lastRow);
        cad::Drawing* drawing = documents_.acad.Active_Drawing();
        for (const cad_tools::SheetPoint& p : rows.points) {
            progress->ProgressBar()->setValue(p.row);
            if (plainPoints)
                drawing->modelSpace().addPoint({p.x, p.y, p.z});
            else if (!documents_.acad.ACAD_Insert_Point_Block(PointRecord{p.x, p.y, p.code}, true, p.z))
                return;  // reported; the points already marked stay
        }
        progress->ProgressBar()->setValue(rows.lastRow);
        progress->cmdOk()->setEnabled(true);
        drawing->update();
        transferred = true;
    }, "Μη αναμενόμενο σφάλμα κατά το ραπορτάρισμα", "Σημεία_Excel_To_AutoCAD", "Sub", "");
    if (!transferred)
        return;
    if (!rows.skippedRows.empty())
        tellUser(documents_.acad.messages(), "Οι γραμμές " + cad_tools::Row_List(rows.skippedRows)
                 + " του φύλλου δεν μεταφέρθηκαν: οι συντεταγμένες τους δεν είναι αριθμοί.");
}

namespace {

// The rows are inserted in chunks: the sheet command takes at most a 16-bit count.
void insertSheetRows(ΕντολέςEXCEL::CommandSet& excel, int count)
{
    constexpr int kChunk = 30000;
    for (int left = count; left > 0; left -= kChunk)
        excel.EXCEL_Insert_Rows(std::nullopt, static_cast<std::int16_t>(std::min(left, kChunk)));
}

}  // namespace

void CadToolsWindow::Σημεία_AutoCAD_To_Excel()
{
    setOnTop(false);
    const auto onTopAgain = qScopeGuard([this] { setOnTop(keptOnTop()); });
    if (!documents_.excel.EXCEL_Connect() || !documents_.acad.ACAD_Connect(false))
        return;
    cad::Drawing* drawing = documents_.acad.Active_Drawing();
    if (!drawing)
        return;
    messages::runReporting(documents_.acad.messages(), [&] {
        cad_tools::TemporarySelectionSet set(*drawing);
        const std::string& layer = documents_.acad.settings().Layer;
        const auto answer = documents_.acad.messages().Show_Assistant(
            "1|2|Άκυρο",
            "Μπορείτε να μεταφέρετε :|1. Όλα τα σημεία του layer '" + messages::Label_Item(layer)
                + "  ή\r\n2. σημεία που θα επιλέξετε με το ποντίκι.\r\n\r\nΠΡΟΣΟΧΗ! Τα σημεία θα μεταφερθούν στο "
                  "ενεργό φύλλο του Excel πριν από το ενεργό κελί (υπάρχοντα δεδομένα θα μεταφερθούν στο τέλος)",
            2);
        const int* index = std::get_if<int>(&answer);
        if (!index || (*index != 0 && *index != 1))
            return;
        const cad::SelectionFilter filter{
            {-4, "<OR"}, {0, "POINT"}, {2, ΕντολέςACAD::kPointBlockName}, {-4, "OR>"}, {8, layer}};
        if (*index == 0) {
            set->select(5, filter);
        } else {
            point_sources::PickScreen* screen = documents_.acad.pickScreen();
            if (screen)
                screen->Show_Pick_Prompt("Επιλέξτε σημεία (point blocks) στο AutoCAD...");
            const auto closePrompt = qScopeGuard([screen] {
                if (screen)
                    screen->Close_Pick_Prompt();
            });
            set->selectOnScreen(filter);
        }
        setOnTop(keptOnTop());
        const int count = static_cast<int>(set->count());
        if (count == 0) {
            tellUser(documents_.acad.messages(), "Δεν επιλέχτηκε κανένα σημείο!");
            return;
        }
        ProgressWindow* progress = showProgress(QStringLiteral("Acad"),
                                                QStringLiteral("Μεταφορά σημείων : AutoCAD -> Excel"), 0, count);
        insertSheetRows(documents_.excel, count);
        // The rows were inserted in columns A to D: the writing starts in column A,
        // whatever column the active cell was in.
        documents_.excel.EXCEL_Select(documents_.excel.EXCEL_ActiveCell_Position()[0], 1);
        const int decimals = documents_.acad.settings().Ακρίβεια;
        for (int i = count - 1; i >= 0; --i) {
            progress->ProgressBar()->setValue(count - i);
            const cad_tools::SheetPoint row = cad_tools::Row_Of_Marked_Point(*set->item(std::size_t(i)), decimals);
            documents_.excel.EXCEL_Write_Styled(0, {row.code, row.x, row.y, row.z, ΕντολέςEXCEL::kLineBreak});
        }
        progress->cmdOk()->setEnabled(true);
    }, "Μη αναμενόμενο σφάλμα κατά τη μεταφορά", "Σημεία_AutoCAD_To_Excel", "Sub", "");
}

namespace {

// Lines made by a command that go again when it ends, whatever happens.
class TemporaryLines {
public:
    explicit TemporaryLines(ΕντολέςACAD::CommandSet& acad) : acad_(acad) {}
    TemporaryLines(const TemporaryLines&) = delete;
    TemporaryLines& operator=(const TemporaryLines&) = delete;
    ~TemporaryLines() { eraseAll(); }

    // A line on the current layer; throws when the drawing refused it (reported).
    cad::Entity* add(const cad_tools::BandPoint& a, const cad_tools::BandPoint& b)
    {
        cad::LineEntity* line = acad_.ACAD_Add_Line(PointRecord{a.x, a.y, {}}, PointRecord{b.x, b.y, {}});
        if (!line)
            throw cad::DrawingError("Η γραμμή του περιγράμματος δεν σχεδιάστηκε");
        lines_.push_back(line);
        return line;
    }
    // The closed ring of lines through the points.
    std::vector<cad::Entity*> ring(const std::vector<cad_tools::BandPoint>& points)
    {
        std::vector<cad::Entity*> made;
        for (std::size_t i = 0; i < points.size(); ++i)
            made.push_back(add(points[i], points[(i + 1) % points.size()]));
        return made;
    }
    void eraseAll()
    {
        for (cad::Entity* line : lines_)
            line->erase();
        lines_.clear();
    }

private:
    ΕντολέςACAD::CommandSet& acad_;
    std::vector<cad::Entity*> lines_;
};

// The older drawing ("14.0") ends a pick series with Esc, the others with Enter.
std::string pickPrompt(bool older, int k)
{
    return "ShortCUT --> Select vertix No" + std::to_string(k) + " of the building clockwise or press "
           + (older ? "Esc" : "Enter") + " to stop...";
}

QString pickedText(bool older, int k)
{
    return QStringLiteral("Επιλέξτε τις κορυφές του κτιρίου δεξιόστροφα και πατήστε %1. Κορυφή No%2")
        .arg(older ? QStringLiteral("Esc") : QStringLiteral("Enter"))
        .arg(k);
}

}  // namespace

void CadToolsWindow::Κτίριο_Διαγράμμιση()
{
    Εμφάνιση_Πεδίων(true);
    lblCommandLine_->setText(QStringLiteral("Επιλέξτε τις κορυφές του κτιρίου δεξιόστροφα και πατήστε Enter... "
                                            "(προτείνεται να ανοίξετε το endpoint osnap)"));
    cad::Drawing* drawing = documents_.acad.Active_Drawing();
    if (!drawing)
        return;
    restoreDrawing();
    // The walls picked so far are shown as lines while picking; they go at the end.
    TemporaryLines picked(documents_.acad);
    std::vector<cad_tools::BandPoint> picks;
    // A pick that fails is reported and ends the picking as Enter does: the walls
    // picked before it are still drawn.
    messages::runReporting(
        documents_.acad.messages(),
        [&] {
            for (int k = 1;; ++k) {
                const auto p = drawing->utility().getPoint(std::nullopt, pickPrompt(documents_.acad.olderVersion(), k));
                lblCommandLine_->setText(pickedText(documents_.acad.olderVersion(), k));
                if (!p)
                    break;
                picks.push_back({p->x, p->y});
                if (picks.size() > 1)
                    picked.add(picks[picks.size() - 2], picks.back());
            }
        },
        "Σφάλμα κατά την επιλογή των κορυφών του κτιρίου", "Κτίριο_Διαγράμμιση", "Sub", "frmAutoCAD");
    lblCommandLine_->clear();
    if (picks.empty())
        return;
    if (picks.size() < 3) {
        documents_.acad.messages().Show_Assistant("Ok", "Παρακαλώ επιλέξτε τουλάχιστον 3 σημεία.|", 6);
        return;
    }
    picked.eraseAll();
    const cad_tools::BuildingBand band = cad_tools::Plan_Building_Band(picks, documents_.acad.settings().Πλάτος_Διαγράμμισης);
    if (!band.error.empty()) {
        tellUser(documents_.acad.messages(), band.error);
        return;
    }
    // One transaction: on any failure the boundary lines and the partial hatch go.
    cad::Hatch* hatch = nullptr;
    try {
        TemporaryLines boundary(documents_.acad);
        hatch = &drawing->modelSpace().addHatch(0, "ANSI31", false);
        hatch->appendOuterLoop(boundary.ring(band.outer));
        if (band.closed)
            hatch->appendInnerLoop(boundary.ring(band.inner));
        hatch->evaluate();
        hatch->setPatternScale(documents_.acad.settings().Πυκνότητα_Διαγράμμισης);
    } catch (...) {
        if (hatch)
            hatch->erase();
        documents_.acad.messages().Report_Error("Σφάλμα κατά τη διαγράμμιση του κτιρίου", "Κτίριο_Διαγράμμιση", "Sub", "frmAutoCAD");
    }
    documents_.acad.ACAD_Regen();
}
