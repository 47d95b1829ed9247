/*
 * Keeps a drop-down list whose item data are colour indexes, with a last entry that asks the user
 * for one instead. The index in force is held in shown_, apart from the selected row: a row change
 * stores the new index and signals it, while the asking entry leaves shown_ alone, so a cancelled
 * question can return to it. Indexes from callers and from the question both pass through
 * setColorIndex.
 */
#include "shell/cad_color_box.h"

#include "core/messages.h"
#include "platform/cad/color_index.h"

#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <optional>
#include <variant>

namespace {

constexpr int kOtherEntry = -1;  // the item data of "Άλλο χρώμα..."

QIcon swatch(int index)
{
    QPixmap tile(14, 14);
    tile.fill(QColor::fromRgb(static_cast<QRgb>(cad::indexColor(index))));
    QPainter painter(&tile);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, tile.width() - 1, tile.height() - 1);
    if (index == 0 || index == 256)  // by block, by layer: no colour of their own
        painter.drawLine(0, tile.height() - 1, tile.width() - 1, 0);
    return QIcon(tile);
}

}  // namespace

CadColorBox::CadColorBox(const messages::MessageSink& sink, QWidget* parent)
    : QComboBox(parent), sink_(sink)
{
    for (int index = 1; index <= 7; ++index)
        addItem(swatch(index), indexCaption(index), index);
    addItem(QStringLiteral("Άλλο χρώμα..."), kOtherEntry);
    // Runs before the connections below: the first addItem selects row 0, which holds index 1, and
    // a connected handler would have stored that over the initial 7.
    setCurrentIndex(rowOf(shown_));
    connect(this, &QComboBox::activated, this, &CadColorBox::onActivated);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        const int index = itemData(row).toInt();
        if (index != kOtherEntry && index != shown_) {
            shown_ = index;
            emit colorIndexChanged(index);
        }
    });
}

QString CadColorBox::indexCaption(int index)
{
    static const char* const names[] = {"ByBlock", "Κόκκινο", "Κίτρινο", "Πράσινο", "Κυανό", "Μπλε", "Ματζέντα", "Λευκό"};
    if (index >= 0 && index <= 7)
        return QStringLiteral("%1 %2").arg(index).arg(QString::fromUtf8(names[index]));
    if (index == 256)
        return QStringLiteral("256 ByLayer");
    return QStringLiteral("Χρώμα %1").arg(index);
}

int CadColorBox::rowOf(int index) const
{
    return findData(index);
}

void CadColorBox::addColorIndex(int index)
{
    if (index < kMinIndex || index > kMaxIndex || rowOf(index) >= 0)
        return;
    const QSignalBlocker quiet(this);  // the shown entry keeps its place
    // Goes in just above the asking entry, which stays last: with the eight starting entries,
    // index 42 lands on row 7 and the asking entry moves to row 8.
    insertItem(count() - 1, swatch(index), indexCaption(index), index);
}

void CadColorBox::setColorIndex(int index)
{
    addColorIndex(index);
    const int row = rowOf(index);
    if (row >= 0)
        setCurrentIndex(row);
}

int CadColorBox::colorIndex() const
{
    return shown_;
}

void CadColorBox::onActivated(int row)
{
    if (itemData(row).toInt() != kOtherEntry)
        return;
    const auto chosen = askForIndex();
    if (chosen) {
        // Answering with the index already shown only moves the row back, since the handler finds
        // it equal to shown_ and emits no colorIndexChanged.
        setColorIndex(*chosen);
        return;
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(rowOf(shown_));
}

std::optional<int> CadColorBox::askForIndex()
{
    const auto answer = sink_.Show_Assistant(
        "Ok|Άκυρο", "Χρώμα AutoCAD|Δώστε τον αριθμό του χρώματος (0 έως 256) :", 2,
        "1|0|1|" + std::to_string(shown_));
    const auto* text = std::get_if<std::string>(&answer);
    if (!text || text->empty())
        return std::nullopt;
    bool whole = false;
    // The whole text must be an integer: " 42 " gives 42, while "4a" or "3.5" clears whole and is
    // refused like 257, without a second question.
    const int index = QString::fromStdString(*text).trimmed().toInt(&whole);
    if (!whole || index < kMinIndex || index > kMaxIndex) {
        sink_.Show_Assistant("", "Μη αποδεκτό χρώμα|Δώστε έναν αριθμό χρώματος από 0 έως 256.", 5);
        return std::nullopt;
    }
    return index;
}
