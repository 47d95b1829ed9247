#include "shell/embedded_applications.h"

#include "core/messages.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_window.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/workbook_app.h"
#include "platform/spreadsheet/workbook_window.h"
#include "shell/desktop.h"
#include "shell/main_window.h"
#include "shell/pick_screen.h"
#include "shell/platform_api.h"
#include "shell/prompt_window.h"
#include "shell/return_window.h"
#include "shell/shutdown_hooks.h"
#include "workbench/workbench.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>

#include <functional>
#include <set>
#include <variant>
#include <vector>

namespace embedded_applications {
namespace {

void installSpreadsheetHooks(frmMain& main)
{
    const QPointer<frmMain> window(&main);
    auto& hooks = main.workbench().excel().Shell_Hooks();
    hooks.hideMainWindow = [window] {
        if (window)
            window->pickScreen().Hide_Main_Window();
    };
    hooks.showMainWindow = [window] {
        if (window)
            window->pickScreen().Show_Main_Window();
    };
    hooks.showSelectionPrompt = [window](const std::string& text) { Show_Selection_Prompt(window, text); };
    hooks.showReturnWindow = [window] { Show_Return_Window(window); };
    hooks.mainWindow = [window]() -> QWidget* { return window; };
}

void installConnectionReleases(Workbench& workbench)
{
    // The unload runs them in this order, before it writes the settings.
    workbench.connectionReleases() = {[&workbench] { Release_Spreadsheet(workbench.excel()); },
                                    [&workbench] { Release_Drawing(workbench.acad()); },
                                    [&workbench] { Shut_Down_Documents(workbench.workbook(), workbench.drawing()); }};
}

// An embedded application as the start offers its recovery copies and the unload
// keeps them: the workbook and the drawing go through the same steps.
struct EmbeddedDocument {
    QString name;     // its name with the recovery service
    QString changes;  // "των αλλαγών <changes> που δεν αποθηκεύτηκαν"
    QString unnamed;  // a document that was never saved
    std::function<bool(const recovery::LeftCopy&)> recover;
    std::function<bool()> hasUnsavedWork;
    std::function<void()> keepRecoveryCopy;
    std::function<void()> hideWindow;
    std::function<void()> shutDown;
};

std::vector<EmbeddedDocument> embeddedDocuments(workbook_app::Application& book, cad::Application& drawing)
{
    return {
        {workbook_app::kRecoveryApplication, QStringLiteral("του βιβλίου εργασίας"),
         QStringLiteral("νέο βιβλίο εργασίας"),
         [&book](const recovery::LeftCopy& copy) { return workbook_app::Recover_Workbook(book, copy); },
         [&book] { return book.hasWorkbook() && book.workbook()->isModified(); },
         // A copy that cannot be written is told to the user by the workbook's keeper,
         // once, through the workbook's answerer (the workbench's message sink).
         [&book] { book.recovery().update(); },
         [&book] {
             if (QWidget* window = book.visibleWindow())
                 window->hide();
         },
         [&book] { workbook_app::Shut_Down_Workbook(book); }},
        {cad::kRecoveryApplication, QStringLiteral("του σχεδίου"), QStringLiteral("νέο σχέδιο"),
         [&drawing](const recovery::LeftCopy& copy) {
             // Shown first: a long read shows its progress there, and can be cancelled.
             drawing.showWindow();
             return drawing.recover(copy);
         },
         [&drawing] { return drawing.activeDocument() && drawing.activeDocument()->isModified(); },
         [&drawing] { drawing.writeRecoveryCopy(true); },
         [&drawing] {
             if (drawing.hasWindow())
                 drawing.window().hide();
         },
         [&drawing] { cad::End_Drawing_Application(drawing); }},
    };
}

const EmbeddedDocument* embeddedDocument(const std::vector<EmbeddedDocument>& documents, const QString& name)
{
    for (const EmbeddedDocument& document : documents)
        if (document.name == name)
            return &document;
    return nullptr;
}

// "Ανάκτηση" (0), "Διαγραφή" (1) or "Αργότερα" (2, also when the box is closed).
int askAboutRecoveryCopy(const messages::MessageSink& sink, const EmbeddedDocument& document,
                         const recovery::LeftCopy& copy)
{
    const QString origin =
        copy.description.originalPath.isEmpty() ? document.unnamed : copy.description.originalPath;
    const auto answer = sink.Show_Assistant(
        "Ανάκτηση|Διαγραφή|Αργότερα",
        QStringLiteral("Βρέθηκε αντίγραφο ανάκτησης.|Το πρόγραμμα δεν έκλεισε κανονικά την τελευταία φορά. "
                       "Υπάρχει αντίγραφο των αλλαγών %1 που δεν αποθηκεύτηκαν (%2, %3).\nΘέλετε να ανακτηθεί;")
            .arg(document.changes, origin,
                 QLocale().toString(copy.written.toLocalTime(), QLocale::ShortFormat))
            .toStdString(),
        2);
    const int* button = std::get_if<int>(&answer);
    return button ? *button : 2;
}

int answerInMessageBox(const messages::MessageSink& sink, const questions::Question& question)
{
    const messages::AssistantResult answer =
        sink.Show_Assistant(question.strButtons, question.strLabels, question.AssistantType);
    const int* button = std::get_if<int>(&answer);
    return button ? *button : questions::cancelAnswer(question);
}

// The workbook's and the drawing's questions and messages go to the workbench's
// sink, which outlives both applications.
void routeQuestionsToMessageBox(Workbench& workbench)
{
    const messages::MessageSink& sink = workbench.messages();
    const auto messageBox = [&sink](const questions::Question& question) { return answerInMessageBox(sink, question); };
    workbench.workbook().setAnswerer(messageBox);
    workbench.drawing().setAnswerer(messageBox);
}

// The drawing's questions about itself (its unsaved changes, a file that did not open
// or lost content, the refusal while a command works on it) are asked over the
// drawing window while it is shown, which stays in front while they are asked and
// after: asked over the main window, which owns the program's other questions, they
// would bring the main window up over the drawing.
void routeDrawingQuestionsOverItsWindow(Workbench& workbench, AssistantMessageBox& box)
{
    cad::Application& drawing = workbench.drawing();
    const messages::MessageSink& sink = workbench.messages();
    drawing.setAnswerer([&drawing, &sink, &box](const questions::Question& question) {
        const QPointer<cad::DrawingWindow> window =
            drawing.hasWindow() && drawing.window().isVisible() ? &drawing.window() : nullptr;
        if (window)
            window->showAndRaise();  // also out of a minimised state
        const QPointer<QWidget> before = box.askOver(window);
        const auto afterwards = qScopeGuard([&] {
            box.askOver(before);
            if (window && window->isVisible())
                window->showAndRaise();
        });
        return answerInMessageBox(sink, question);
    });
}

}  // namespace

void Open_Documents(Workbench& workbench)
{
    routeQuestionsToMessageBox(workbench);
    workbook_app::Open_Empty_Workbook(workbench.workbook());
    cad::Start_Drawing_Application(workbench.drawing());
}

void Connect_Main_Window(frmMain& main)
{
    Workbench& workbench = main.workbench();
    main.desktop().messageBox.setOwner(&main);
    routeDrawingQuestionsOverItsWindow(workbench, main.desktop().messageBox);
    installSpreadsheetHooks(main);
    point_sources::PointSources& points = workbench.points();
    points.spreadsheet = &workbench.excel();
    points.cad = &workbench.acad().Drawing_Point_Source();
    points.screen = &main.pickScreen();
    workbench.acad().setPickScreen(&main.pickScreen());
    main.setExitQuestion([&workbench] { return Ask_About_Unsaved_Work(workbench.workbook(), workbench.drawing()); });
    installConnectionReleases(workbench);
}

void Show_Windows_Behind(Workbench& workbench, QWidget* mainWindow)
{
    workbench.workbook().window()->show();
    workbench.drawing().window().show();
    if (mainWindow) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

void Offer_Recovery_Copies(Workbench& workbench)
{
    recovery::Service& service = workbench.recovery();
    const std::vector<EmbeddedDocument> documents = embeddedDocuments(workbench.workbook(), workbench.drawing());
    std::set<QString> recovered;
    for (const recovery::LeftCopy& copy : service.claimLeftCopies()) {
        const EmbeddedDocument* document = embeddedDocument(documents, copy.application);
        // The copies of an application this program does not have, and the further
        // copies of one already recovered (each keeps one document open), wait for a
        // later start.
        if (!document || recovered.count(copy.application))
            continue;
        const int answer = askAboutRecoveryCopy(workbench.messages(), *document, copy);
        if (answer == 1) {
            service.remove(copy);
        } else if (answer == 0 && document->recover(copy)) {
            service.remove(copy);
            recovered.insert(copy.application);
        }
    }
    service.release();
}

bool Ask_About_Unsaved_Work(workbook_app::Application& workbook, cad::Application& drawing)
{
    // The workbook first: its question closes it. The drawing's question leaves the
    // drawing open, and a drawing answered "Όχι" is marked saved, so it must come last
    // lest a cancel leave unsaved work that nobody asks about again.
    // A command at work on the drawing keeps the program running before anything is
    // asked or closed.
    if (drawing.refusedWhileHeld())
        return false;
    const QString bookFile = workbook.hasWorkbook() ? workbook.workbook()->filePath() : QString();
    if (!workbook_app::Close_Workbook_On_Exit(workbook))
        return false;
    if (cad::Ask_Save_Drawing_Before_Exit(drawing))
        return true;
    // The program goes on: a workbook is open again, its file as last saved.
    if (!bookFile.isEmpty() && QFileInfo::exists(bookFile) && workbook.openFile(bookFile))
        return false;
    workbook_app::Open_Empty_Workbook(workbook);
    return false;
}

void Release_Spreadsheet(ΕντολέςEXCEL::CommandSet& excel)
{
    excel.EXCEL_Release();
}

void Release_Drawing(ΕντολέςACAD::CommandSet& acad)
{
    acad.ACAD_Release();
}

void Shut_Down_Documents(workbook_app::Application& workbook, cad::Application& drawing)
{
    for (const EmbeddedDocument& document : embeddedDocuments(workbook, drawing)) {
        if (document.hasUnsavedWork()) {
            document.keepRecoveryCopy();
            document.hideWindow();
        } else {
            document.shutDown();
        }
    }
}

void Show_Selection_Prompt(QWidget* mainWindow, const std::string& text)
{
    frmΜηνύματα prompt(mainWindow);
    if (mainWindow) {
        prompt.setParent(mainWindow, prompt.windowFlags());
        prompt.setWindowModality(Qt::WindowModal);
    }
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    prompt.setText(shown);
    prompt.Εμφάνιση_OK(true);
    prompt.On_Top(true);
    prompt.exec();
}

void Show_Return_Window(QWidget* mainWindow)
{
    auto* window = new frmOK(mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace embedded_applications
