#include "workbench/title_width.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

// The icon on the left and up to three buttons on the right, each about as wide as
// the title bar is high, and a little padding: five title-bar heights in all.
constexpr int kTitleBarHeightsBeside = 5;

}  // namespace

int widthForTitle(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);  // most window managers draw the active title in bold
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarHeightsBeside * metrics.height();
}
