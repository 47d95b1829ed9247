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

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <functional>
#include <set>
#include <variant>
#include <vector>

namespace embedded_applications {
namespace {

void installSpreadsheetHooks(frmMain& main)
{
    const QPointer<frmMain> window(&main);
    auto& hooks = main.workbench().excel.Shell_Hooks();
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

void installConnectionReleases(std::vector<std::function<void()>>& releases, ΕντολέςEXCEL::CommandSet& excel,
                               ΕντολέςACAD::CommandSet& acad)
{
    // The unload runs them in this order, before it writes the settings.
    releases = {[&excel] { Release_Spreadsheet(excel); }, [&acad] { Release_Drawing(acad); }, Shut_Down_Documents};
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

const std::vector<EmbeddedDocument>& embeddedDocuments()
{
    using Book = workbook_app::Application;
    using Drawing = cad::Application;
    static const std::vector<EmbeddedDocument> documents = {
        {workbook_app::kRecoveryApplication, QStringLiteral("του βιβλίου εργασίας"),
         QStringLiteral("νέο βιβλίο εργασίας"), workbook_app::Recover_Workbook,
         [] { return Book::instance().hasWorkbook() && Book::instance().workbook()->isModified(); },
         [] { Book::instance().recovery().update(); },
         [] {
             if (QWidget* window = Book::instance().visibleWindow())
                 window->hide();
         },
         workbook_app::Shut_Down_Workbook},
        {cad::kRecoveryApplication, QStringLiteral("του σχεδίου"), QStringLiteral("νέο σχέδιο"),
         [](const recovery::LeftCopy& copy) {
             if (!Drawing::instance().recover(copy))
                 return false;
             Drawing::instance().showWindow();
             return true;
         },
         [] { return Drawing::instance().activeDocument() && Drawing::instance().activeDocument()->isModified(); },
         [] { Drawing::instance().writeRecoveryCopy(true); },
         [] {
             if (Drawing::instance().hasWindow())
                 Drawing::instance().window().hide();
         },
         cad::End_Drawing_Application},
    };
    return documents;
}

const EmbeddedDocument* embeddedDocument(const QString& name)
{
    for (const EmbeddedDocument& document : embeddedDocuments())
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

// The workbook's and the drawing's questions and messages go to the sink, which
// outlives both documents.
void routeQuestionsToMessageBox(const messages::MessageSink& sink)
{
    const auto messageBox = [&sink](const questions::Question& question) {
        const messages::AssistantResult answer =
            sink.Show_Assistant(question.strButtons, question.strLabels, question.AssistantType);
        const int* button = std::get_if<int>(&answer);
        return button ? *button : questions::cancelAnswer(question);
    };
    workbook_app::Application::instance().setAnswerer(messageBox);
    cad::Application::instance().setAnswerer(messageBox);
}

}  // namespace

void Open_Documents(const messages::MessageSink& sink)
{
    routeQuestionsToMessageBox(sink);
    workbook_app::Open_Empty_Workbook();
    cad::Start_Drawing_Application();
}

void Connect_Main_Window(frmMain& main)
{
    main.desktop().messageBox.setOwner(&main);
    installSpreadsheetHooks(main);
    point_sources::PointSources& points = main.workbench().points;
    points.spreadsheet = &main.workbench().excel;
    points.cad = &main.workbench().acad.Drawing_Point_Source();
    points.screen = &main.pickScreen();
    main.workbench().acad.pickScreen = &main.pickScreen();
    main.setExitQuestion(Ask_About_Unsaved_Work);
    installConnectionReleases(main.workbench().connectionReleases, main.workbench().excel, main.workbench().acad);
}

void Show_Windows_Behind(QWidget* mainWindow)
{
    workbook_app::Application::instance().window()->show();
    cad::Application::instance().window().show();
    if (mainWindow) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

void Offer_Recovery_Copies(const messages::MessageSink& sink)
{
    recovery::Service& service = recovery::service();
    std::set<QString> recovered;
    for (const recovery::LeftCopy& copy : service.claimLeftCopies()) {
        const EmbeddedDocument* document = embeddedDocument(copy.application);
        // The copies of an application this program does not have, and the further
        // copies of one already recovered (each keeps one document open), wait for a
        // later start.
        if (!document || recovered.count(copy.application))
            continue;
        const int answer = askAboutRecoveryCopy(sink, *document, copy);
        if (answer == 1) {
            service.remove(copy);
        } else if (answer == 0 && document->recover(copy)) {
            service.remove(copy);
            recovered.insert(copy.application);
        }
    }
    service.release();
}

bool Ask_About_Unsaved_Work()
{
    // The workbook first: its question closes it. The drawing's question leaves the
    // drawing open, and a drawing answered "Όχι" is marked saved, so it must come last
    // lest a cancel leave unsaved work that nobody asks about again.
    auto& book = workbook_app::Application::instance();
    const QString bookFile = book.hasWorkbook() ? book.workbook()->filePath() : QString();
    if (!workbook_app::Close_Workbook_On_Exit())
        return false;
    if (cad::Ask_Save_Drawing_Before_Exit())
        return true;
    // The program goes on: a workbook is open again, its file as last saved.
    if (!bookFile.isEmpty() && QFileInfo::exists(bookFile) && book.openFile(bookFile))
        return false;
    workbook_app::Open_Empty_Workbook();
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

void Shut_Down_Documents()
{
    for (const EmbeddedDocument& document : embeddedDocuments()) {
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
