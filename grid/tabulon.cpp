// Construction of the grid control: its constituent controls and the values of a
// newly placed control.

#include "grid/tabulon.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

constexpr int CellButtonWidth = 19;

} // namespace

tabulon::tabulon(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // The surface fills the control inside a 2-pixel border (3 on the right and at the
    // bottom); the grid's own scroll bars lie over its right and bottom edges, so the
    // area's built-in bars stay off.
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(2, 2, 3, 3);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setObjectName(QStringLiteral("picGrid"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true); // the sizing pointer follows the mouse over the header row

    scrVertical = new QScrollBar(Qt::Vertical, this);
    scrVertical->setObjectName(QStringLiteral("scrVertical"));
    scrHorizontal = new QScrollBar(Qt::Horizontal, this);
    scrHorizontal->setObjectName(QStringLiteral("scrHorizontal"));
    for (QScrollBar* bar : {scrVertical, scrHorizontal}) {
        bar->setRange(1, 1);
        bar->setValue(1);
        bar->setSingleStep(1);
        bar->setFocusPolicy(Qt::NoFocus); // the focus stays on the surface
        bar->hide();
    }
    connect(scrVertical, &QScrollBar::valueChanged, this, &tabulon::onVerticalBar);
    connect(scrHorizontal, &QScrollBar::valueChanged, this, &tabulon::onHorizontalBar);

    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    QPalette editPalette = txtEdit->palette();
    editPalette.setColor(QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Text, Qt::black);
    txtEdit->setPalette(editPalette);
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    picSizer = new QWidget(this);
    picSizer->setObjectName(QStringLiteral("picSizer"));
    picSizer->setAutoFillBackground(true);
    picSizer->setPalette(QPalette(Qt::black));
    picSizer->hide();

    cmdLookup = new QToolButton(this);
    cmdLookup->setObjectName(QStringLiteral("cmdLookup"));
    cmdLookup->setArrowType(Qt::DownArrow);
    cmdButton = new QToolButton(this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->setText(QStringLiteral("..."));
    for (QToolButton* b : {cmdLookup, cmdButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(CellButtonWidth, 15);
        b->hide();
    }
    connect(cmdButton, &QToolButton::clicked, this, [this] {
        qint16 col = qint16(m_col);
        emit BtnClick(col);
    });
    connect(cmdLookup, &QToolButton::clicked, this, [this] { BeginEdit(32); });

    // A newly placed control: fonts from the host, a bold header font.
    m_font = QApplication::font(this);
    m_fontEdit = m_font;
    m_fontFixed = m_font;
    m_fontFixed.setBold(true);
    txtEdit->setFont(m_fontEdit);

    resize(320, 240);
    layoutParts();
    m_autoRedraw = true;
    setCols(5);
    setRows(1);
    m_row = m_col = m_topRow = m_leftCol = 1;
    m_row1 = m_col1 = m_row2 = m_col2 = 1;
}

tabulon::~tabulon()
{
    DestroyLookupList();
    endTextPainter();
}
