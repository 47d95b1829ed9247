#include "shell/assistant_message.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "controls/common/twips.h"
#include "controls/textbox/morvexbox.h"
#include "core/number_text.h"
#include "core/program_settings.h"
#include "workbench/focus_return.h"

namespace {

// Design of the box, in twips.
constexpr double kTitleLeft = 225;
constexpr double kTitleWidth = 2865;
constexpr double kTextLeft = 405;
constexpr double kTextWidth = 2775;
constexpr double kButtonTops[3] = {225, 630, 1035};
constexpr double kButtonWidth = 1410;
constexpr double kButtonHeight = 375;
constexpr double kInputHeight = 300;
constexpr double kColumnGap = 150;   // between the labels and the buttons, and after them
constexpr double kInputGap = 30;     // between the last button and the input field
constexpr double kLabelGap = 30;     // between the title and the text
constexpr double kLabelMargin = 180; // what the labels need beside their own heights
constexpr double kBottomMargin = 200;
constexpr double kFrameInset = 90;
constexpr double kFrameNarrower = 160; // the frame line against the box
constexpr double kFrameLower = 150;

// &H00C0FFFF: a pale yellow.
const QColor kBackground(0xFF, 0xFF, 0xC0);

// The items of a "|"-separated argument, taken as they stand, extended with empty
// items or cut to `count`.
QStringList items(const std::string& text, int count)
{
    QStringList list = QString::fromStdString(text).split(QLatin1Char('|'));
    while (list.size() < count)
        list.append(QString());
    return list.mid(0, count);
}

// An input-field setting: the item read as a number, 0 when it is not one.
double settingValue(const QString& item)
{
    return number_text::Read_Number(item.toStdString()).value_or(0.0);
}

void paintBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

QString assistantLabelHtml(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString html;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (c == QLatin1Char('&') && i + 1 < shown.size()) {
            ++i;
            const QString next = QString(shown[i]).toHtmlEscaped();
            html += shown[i] == QLatin1Char('&') ? next : QStringLiteral("<u>") + next + QStringLiteral("</u>");
        } else if (c != QLatin1Char('&')) {  // a lone "&" at the end shows nothing
            html += QString(c).toHtmlEscaped();
        }
    }
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + html + QStringLiteral("</div>");
}

frmAssistantMessage::frmAssistantMessage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAssistantMessage"));
    setModal(true);
    paintBackground(this);

    shape1_ = new QFrame(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setFrameShape(QFrame::Box);
    shape1_->setFrameShadow(QFrame::Plain);
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int i = 0; i < 2; ++i) {
        label_[i] = new QLabel(this);
        label_[i]->setObjectName(QStringLiteral("Label(%1)").arg(i));
        label_[i]->setTextFormat(Qt::RichText);
        label_[i]->setWordWrap(true);
        label_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Pressing a label drags the box: the box, not the label, takes the mouse.
        label_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        paintBackground(label_[i]);
    }
    QFont bold = label_[0]->font();
    bold.setBold(true);
    label_[0]->setFont(bold);

    for (int i = 0; i < 3; ++i) {
        command_[i] = new QPushButton(this);
        command_[i]->setObjectName(QStringLiteral("Command(%1)").arg(i));
        command_[i]->setAutoDefault(false);  // Enter presses no button of its own
        command_[i]->setDefault(false);
        connect(command_[i], &QPushButton::clicked, this, [this, i] { pressButton(i); });
    }

    morvexBox1_ = new MorvexBox(this);
    morvexBox1_->setObjectName(QStringLiteral("MorvexBox1"));
    morvexBox1_->setAppearance(0);
    morvexBox1_->hide();
    connect(morvexBox1_, &MorvexBox::EnterPressed, this, [this] { pressButton(0); });
    // Esc in the field closes the box with the cancel answer, before the field
    // would take it to restore its old text.
    if (morvexBox1_->textBox())
        morvexBox1_->textBox()->installEventFilter(this);
}

double frmAssistantMessage::labelHeightTwips(QLabel* label) const
{
    const int width = label == label_[0] ? twips::toPixels(kTitleWidth) : twips::toPixels(kTextWidth);
    return twips::fromPixels(std::max(label->heightForWidth(width), 0));
}

void frmAssistantMessage::placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width), twips::toPixels(height));
}

void frmAssistantMessage::layOut(const messages::AssistantRequest& request)
{
    QStringList buttons = items(request.strButtons, 3);
    if (buttons[0].isEmpty())
        buttons[0] = QStringLiteral("Ok");
    const QStringList labels = items(request.strLabels, 2);

    label_[0]->setText(assistantLabelHtml(labels[0]));
    label_[1]->setText(assistantLabelHtml(labels[1]));
    const double titleHeight = labelHeightTwips(label_[0]);
    const double textHeight = labelHeightTwips(label_[1]);

    // The buttons and the input field stand in one column right of the wider label.
    const double column = kTitleLeft + std::max(kTitleWidth, kTextWidth) + kColumnGap;
    double columnBottom = 0;
    for (int i = 0; i < 3; ++i) {
        if (buttons[i].isEmpty()) {
            command_[i]->hide();
            continue;
        }
        command_[i]->setText(buttons[i]);
        placeTwips(command_[i], column, kButtonTops[i], kButtonWidth, kButtonHeight);
        command_[i]->show();
        columnBottom = std::max(columnBottom, kButtonTops[i] + kButtonHeight);
    }

    inputShown_ = !request.strInputBox.empty();
    if (inputShown_) {
        const QStringList input = items(request.strInputBox, 4);
        const double type = std::nearbyint(settingValue(input[0]));
        morvexBox1_->setText(input[3]);
        morvexBox1_->setWhole_Number(settingValue(input[2]) != 0);
        morvexBox1_->setNegatives(settingValue(input[1]) != 0);
        morvexBox1_->setEnter_Type(type >= 0 && type <= 3 ? static_cast<int>(type) : 0);
        placeTwips(morvexBox1_, column, columnBottom + kInputGap, kButtonWidth, kInputHeight);
        morvexBox1_->show();
        columnBottom += kInputGap + kInputHeight;
    } else {
        morvexBox1_->hide();
    }

    const double height = std::max(columnBottom, titleHeight + textHeight + kLabelMargin + kLabelGap) + kBottomMargin;
    const double width = column + kButtonWidth + kColumnGap;
    placeTwips(shape1_, kFrameInset, kFrameInset, width - kFrameNarrower, height - kFrameLower);

    const double titleTop = (height - (titleHeight + textHeight + kLabelGap)) / 2;
    placeTwips(label_[0], kTitleLeft, titleTop, kTitleWidth, titleHeight);
    placeTwips(label_[1], kTextLeft, titleTop + titleHeight + kLabelGap, kTextWidth, textHeight);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const double left = request.X >= 0 ? request.X : (twips::fromPixels(screenSize.width()) - width) / 2;
    const double top = request.Y >= 0 ? request.Y : (twips::fromPixels(screenSize.height()) - height) / 2;
    setFixedSize(twips::toPixels(width), twips::toPixels(height));
    move(twips::toPixels(left), twips::toPixels(top));
    twipsGeometry_ = QRectF(left, top, width, height);
}

messages::AssistantResult frmAssistantMessage::Assistant(const std::string& strButtons,
                                                         const std::string& strLabels, int AssistantType,
                                                         const std::string& strInputBox, double X, double Y)
{
    const messages::AssistantRequest request{strButtons, strLabels, AssistantType, strInputBox, X, Y};
    // Closing the box without a button must not give an earlier call's answer.
    result_ = messages::cancelAnswer(request);
    layOut(request);
    if (sounds_ && soundPlayer_)
        soundPlayer_(AssistantType);
    {
        const FocusReturn focusBack;
        exec();
        hide();
    }
    return result_;
}

void frmAssistantMessage::pressButton(int index)
{
    if (!inputShown_) {
        result_ = index;
        accept();
        return;
    }
    if (index == 0 && morvexBox1_->Correct_Entry()) {
        result_ = morvexBox1_->Text().toStdString();
        accept();
    } else if (index == 1) {
        result_ = std::string();
        accept();
    }
    // Button 0 with an entry that is not valid, and button 2, leave the box open.
}

void frmAssistantMessage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    if (morvexBox1_->isVisible())
        morvexBox1_->setFocus(Qt::OtherFocusReason);
}

void frmAssistantMessage::keyPressEvent(QKeyEvent* event)
{
    // No button is a default button, but Enter presses the button that has the
    // focus, as Space does: the user dismisses a notice with the keyboard.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (int i = 0; i < 3; ++i) {
            if (command_[i]->isVisible() && command_[i]->hasFocus()) {
                command_[i]->click();
                return;
            }
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAssistantMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAssistantMessage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    drag_.start(this, event->globalPosition());
}

void frmAssistantMessage::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !drag_.follow(this, event->globalPosition()))
        QDialog::mouseMoveEvent(event);
}

void frmAssistantMessage::mouseReleaseEvent(QMouseEvent* event)
{
    drag_.stop();
    QDialog::mouseReleaseEvent(event);
}

AssistantMessageBox::AssistantMessageBox(frmAssistantMessage::SoundPlayer soundPlayer)
    : soundPlayer_(std::move(soundPlayer))
{
}

AssistantMessageBox::~AssistantMessageBox()
{
    unload();
}

void AssistantMessageBox::install(messages::MessageSink& sink, const ProgramSettingsRecord& settings)
{
    sink.setAssistantHandler([this, &settings](const messages::AssistantRequest& r) { return ask(r, settings); });
}

messages::AssistantResult AssistantMessageBox::ask(const messages::AssistantRequest& r,
                                                   const ProgramSettingsRecord& settings)
{
    if (!box_)
        box_ = new frmAssistantMessage;
    if (!box_->isVisible())
        return askIn(*box_, r, settings);
    // A message raised while the shared box is open (from its own modal loop)
    // gets a box of its own, so that the open one keeps its layout and answer.
    frmAssistantMessage nested;
    return askIn(nested, r, settings);
}

messages::AssistantResult AssistantMessageBox::askIn(frmAssistantMessage& box, const messages::AssistantRequest& r,
                                                     const ProgramSettingsRecord& settings) const
{
    // Modal to the owner window alone, or to the whole program without one or when
    // asked over another window.
    QWidget* over = over_;
    QWidget* parent = over ? over : owner_.data();
    if (box.parentWidget() != parent)
        box.setParent(parent, box.windowFlags());
    box.setWindowModality(parent && !over ? Qt::WindowModal : Qt::ApplicationModal);
    box.setAssistantSounds(settings.Assistant_Sounds);
    box.setSoundPlayer(soundPlayer_);
    return box.Assistant(r.strButtons, r.strLabels, r.AssistantType, r.strInputBox, r.X, r.Y);
}

QWidget* AssistantMessageBox::askOver(QWidget* window)
{
    QWidget* previous = over_;
    over_ = window;
    return previous;
}

void AssistantMessageBox::unload()
{
    frmAssistantMessage* box = box_.data();
    box_ = nullptr;
    if (!box)
        return;
    if (box->isVisible()) {  // still in its modal loop: end it first
        box->reject();
        box->deleteLater();
    } else {
        delete box;
    }
}
