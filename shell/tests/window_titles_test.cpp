// The dialogs with a title bar are wide enough for the window manager to show their
// titles whole: the title in the desktop's bold title font, with room beside it for
// the window's icon and its close button.

#include "core/messages.h"
#include "shell/input_box.h"
#include "shell/return_window.h"
#include "testing/test_scope.h"
#include "workbench/critical_box.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The least width that shows the title: its text and three title-bar heights (the
// icon, the close button and the padding between them).
int leastWidthShowing(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 3 * metrics.height();
}

// The width of the modal dialog open while `show` runs; it is closed at once.
template <typename Dialog>
std::optional<int> widthWhileShown(const std::function<void()>& show)
{
    std::optional<int> width;
    QTimer::singleShot(0, zarmeti_test::scope(), [&width] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            width = dialog->width();
            dialog->reject();
        }
    });
    show();
    return width;
}

}  // namespace

TEST(WindowTitles, DialogsAreWideEnoughForTheirTitles)
{
    // The platform's box, whose width its short text would set.
    messages::MessageSink sink;
    installCriticalBox(sink);
    const QString fitTitle = QStringLiteral("Σφάλμα - Εισαγωγή σημείων - Ευθεία 2");
    const auto critical = widthWhileShown<QMessageBox>(
        [&] { sink.Show_Critical(fitTitle.toStdString(), "Το σημείο Σ1 δεν είναι έγκυρο"); });
    ASSERT_TRUE(critical);
    EXPECT_GE(*critical, leastWidthShowing(fitTitle));

    // The input box that asks for a line's code.
    installInputBox(sink, nullptr);
    const std::string inputTitle = "EXCEL - Αποθήκευση Ευθείας";
    const auto input = widthWhileShown<QInputDialog>([&] { EXPECT_FALSE(sink.Input_Box("Κωδικός ευθείας :", inputTitle, "1")); });
    ASSERT_TRUE(input);
    EXPECT_GE(*input, leastWidthShowing(QString::fromStdString(inputTitle)));

    // The return window after a save, with its button still in the middle.
    QWidget main;
    frmOK ok(&main);
    ok.show();
    EXPECT_GE(ok.width(), leastWidthShowing(ok.windowTitle()));
    EXPECT_NEAR(ok.cmdOk()->geometry().center().x(), ok.width() / 2, 1);
}
