/*
 * Locks input controls, gives labels a link look, and sizes or moves a control relative to a
 * container. Placement runs in twips: the container yields a reference size, one mode changes a
 * single edge or dimension of the control's box, and the result is converted to pixels and
 * applied. Nothing is stored between calls, so a layout that must follow a resize has to call the
 * placement again.
 */
#include "workbench/control_helpers.h"

#include "controls/common/twips.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>
#include <optional>

namespace mnΠεριβάλλον {
namespace {

// Locked as the control knows it: a read-only text, or its own "Locked" property.
void setLocked(QWidget& control, bool lock)
{
    // The first matching type wins. A combo box without a line edit falls through to the property
    // test, which looks for a declared property, so no dynamic "Locked" is created on other
    // controls.
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        edit->setReadOnly(lock);
    else if (auto* text = qobject_cast<QTextEdit*>(&control))
        text->setReadOnly(lock);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control))
        plain->setReadOnly(lock);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&control))
        spin->setReadOnly(lock);
    else if (auto* combo = qobject_cast<QComboBox*>(&control); combo && combo->lineEdit())
        combo->lineEdit()->setReadOnly(lock);
    else if (control.metaObject()->indexOfProperty("Locked") >= 0)
        control.setProperty("Locked", lock);
}

// A text box or a combo box shows whether it is locked by its background.
void setLockedBackground(QWidget& control, bool lock)
{
    if (!qobject_cast<QLineEdit*>(&control) && !qobject_cast<QComboBox*>(&control))
        return;
    QPalette palette = control.palette();
    const QPalette system = QPalette();
    const QColor background = lock ? system.color(QPalette::Button) : system.color(QPalette::Base);
    // Disabled is included because locking also disables the control, and it would otherwise paint
    // with that group's old colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    control.setPalette(palette);
}

// The reference size in twips, or nothing while the container window is minimized.
struct Reference {
    double width = 0;
    double height = 0;
};

bool isProgramWindow(const QWidget& container)
{
    return container.isWindow() || qobject_cast<QMdiSubWindow*>(container.parentWidget())
        || container.objectName().startsWith(QStringLiteral("frm"));
}

bool isMinimized(const QWidget& window)
{
    // A minimized sub-window does not minimize the top-level window around it, so it is tested
    // separately.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        if (sub->isMinimized())
            return true;
    return window.window()->isMinimized();
}

std::optional<Reference> referenceOf(const QWidget& container)
{
    if (isProgramWindow(container)) {
        if (isMinimized(container))
            return std::nullopt;
        const QRect inner = container.contentsRect();
        return Reference{twips::fromPixels(inner.width()), twips::fromPixels(inner.height())};
    }
    return Reference{twips::fromPixels(container.width()), twips::fromPixels(container.height())};
}

// The control's own left, top, width and height in twips.
struct Box {
    double left, top, width, height;
};

Box boxOf(const QWidget& control)
{
    const QRect g = control.geometry();
    return {twips::fromPixels(g.x()), twips::fromPixels(g.y()), twips::fromPixels(g.width()),
            twips::fromPixels(g.height())};
}

// A size the platform cannot take (negative) is skipped.
void applyBox(QWidget& control, const Box& box)
{
    // NaN passes both comparisons with zero, hence the finite test on the sum.
    if (box.width < 0 || box.height < 0 || !std::isfinite(box.left + box.top + box.width + box.height))
        return;
    const QRect target(twips::toPixels(box.left), twips::toPixels(box.top), twips::toPixels(box.width),
                       twips::toPixels(box.height));
    // A window placed in the workspace is sized through its sub-window frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(control.parentWidget())) {
        // The frame is what the sub-window adds around the control: 308 x 230 around 300 x 200
        // gives 8 x 30. Left and top are not applied here.
        const QSize frame = sub->size() - control.size();
        sub->resize(target.size() + frame);
        return;
    }
    if (control.isWindow()) {
        control.resize(target.size());
        return;
    }
    control.setGeometry(target);
}

}  // namespace

void Lock_Controls(bool lock, const std::vector<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (!control)
            continue;
        setLocked(*control, lock);
        control->setEnabled(!lock);
        setLockedBackground(*control, lock);
    }
}

void Link_Label(QWidget& label, std::int16_t state)
{
    // Any other state leaves the label as it is.
    if (state != kLinkOn && state != kLinkOff)
        return;
    const bool on = state == kLinkOn;
    if (on)
        label.setCursor(Qt::PointingHandCursor);
    else
        label.unsetCursor();
    QFont font = label.font();
    font.setUnderline(on);
    label.setFont(font);
    QPalette palette = label.palette();
    // Switching off takes the application's button text colour, not the colour the label had
    // before.
    const QColor text = on ? QColor(0, 0, 255) : QPalette().color(QPalette::ButtonText);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, text);
    label.setPalette(palette);
}

// Modes 6 to 8 use the container's own position, so they suit a control that shares its parent;
// the others measure from the container's inner origin. An unknown mode, or a minimized container
// window, changes nothing.
void Place_Control(QWidget& control, QWidget& container, std::int32_t mode, double value)
{
    const auto reference = referenceOf(container);
    if (!reference)
        return;
    const double W = reference->width;
    const double H = reference->height;
    const Box around = boxOf(container);
    Box box = boxOf(control);
    switch (mode) {
    // Equal margins on both sides: W 4344 and left 120 give a width of 4104.
    case 1: box.width = W - 2 * box.left; break;
    case 2: box.left = (W - box.width) / 2; break;
    case 3: box.top = H - box.height - value; break;
    // Modes 4 and 5 set a minimum and do not shrink a larger control.
    case 4: if (box.height < value) box.height = value; break;
    case 5: if (box.width < value) box.width = value; break;
    case 6: box.width = around.left + W - box.left; break;
    // Stretches the control down to value above the container's top; if no room is left the height
    // is negative and applyBox drops the change.
    case 7: box.height = around.top - box.top - value; break;
    case 8: box.top = around.top - box.height - value; break;
    case 9: box.height = H - box.top - value; break;
    case 10: box.width = W - box.left - 10; break;
    default: return;
    }
    applyBox(control, box);
}

}  // namespace mnΠεριβάλλον
