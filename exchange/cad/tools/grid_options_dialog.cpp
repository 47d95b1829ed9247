/*
 * Builds a small fixed-size dialog and keeps the user's choice in two numbers that remain readable
 * after it closes. Changing the scale list updates scale_ and the step label at once, while style_
 * is set only when the dialog ends, in done. A caller should therefore look at the style first:
 * after a cancel it is 0, but the scale still holds whatever was last selected.
 */
#include "exchange/cad/tools/grid_options_dialog.h"

#include "controls/common/control_units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

using control_units::placeInTwips;

GridOptionsDialog::GridOptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAutoCAD_Grid_Options"));
    setWindowTitle(QStringLiteral("Σχεδίαση Κανάβου"));
    setFixedSize(twips::toPixels(5364), twips::toPixels(3084));

    auto* frame = new QGroupBox(QStringLiteral(" Στυλ : "), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    placeInTwips(frame, 45, 45, 5235, 1575);
    const QString styles[] = {QStringLiteral("Τετράγωνα"), QStringLiteral("Σταυροί")};
    const int lefts[] = {810, 3270};
    // The index matters beyond the layout: done turns button 0 into style 1 and button 1 into
    // style 2. Sharing the frame as parent makes the two buttons exclude each other.
    for (int i = 0; i < 2; ++i) {
        optStyle_[i] = new QRadioButton(styles[i], frame);
        optStyle_[i]->setObjectName(QStringLiteral("optStyle(%1)").arg(i));
        placeInTwips(optStyle_[i], lefts[i], 300, 1485, 1095);
    }
    optStyle_[0]->setChecked(true);

    auto* label1 = new QLabel(QStringLiteral("Κλίμακα Σχεδίασης :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // Right-aligned up to the list, so that the whole caption shows.
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeInTwips(label1, 60, 1755, 1890, 240);
    cmbScale_ = new QComboBox(this);
    cmbScale_->setObjectName(QStringLiteral("cmbScale"));
    cmbScale_->addItems({QStringLiteral("1 : 100"), QStringLiteral("1 : 200"), QStringLiteral("1 : 500"),
                         QStringLiteral("1 : 1000"), QStringLiteral("1 : 2000"), QStringLiteral("1 : 5000")});
    placeInTwips(cmbScale_, 1980, 1710, 1500, 315);
    auto* label3 = new QLabel(QStringLiteral("Βήμα : "), this);
    label3->setObjectName(QStringLiteral("Label3"));
    placeInTwips(label3, 3645, 1755, 555, 285);
    lblStep_ = new QLabel(this);
    lblStep_->setObjectName(QStringLiteral("lblStep"));
    placeInTwips(lblStep_, 4140, 1755, 510, 240);
    // The step follows its caption and may take the room up to the frame's right edge.
    const int stepLeft = std::max(lblStep_->x(), control_units::widenToText(label3));
    const int frameRight = frame->x() + frame->width();
    // The width is what remains up to the frame's right edge, but not less than the width placed
    // above, even if a long caption pushes the label to the right.
    lblStep_->setGeometry(stepLeft, lblStep_->y(), std::max(frameRight - stepLeft, lblStep_->width()),
                          lblStep_->height());
    auto* label2 = new QLabel(
        QStringLiteral("Π Ρ Ο Σ Ο Χ Η : Πριν πατήσετε Ok ενεργοποιείστε το layer στο οποίο θα σχεδιαστεί ο κάναβος."),
        this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignCenter);
    label2->setWordWrap(true);
    placeInTwips(label2, 90, 2070, 5205, 450);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    // The default button also answers Enter when the focus is elsewhere in the dialog, for
    // instance on the scale list.
    ok->setDefault(true);  // Enter
    placeInTwips(ok, 555, 2565, 1875, 435);
    auto* cancel = new QPushButton(QStringLiteral("&Άκυρο"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    placeInTwips(cancel, 2535, 2565, 2055, 435);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // also Esc and the close box

    // Index 1 is "1 : 200", the same as the initial scale_. It is set before the signal is
    // connected, so the explicit call below is what fills the step label.
    cmbScale_->setCurrentIndex(1);
    connect(cmbScale_, &QComboBox::currentIndexChanged, this, &GridOptionsDialog::cmbScale_Click);
    cmbScale_Click();
}

void GridOptionsDialog::cmbScale_Click()
{
    // The entry's last four characters: " 100" … "5000".
    scale_ = static_cast<std::int16_t>(std::lround(cmbScale_->currentText().right(4).trimmed().toDouble()));
    // The integer division loses nothing here, as the listed scales are multiples of ten: 500
    // shows 50 m.
    lblStep_->setText(QStringLiteral(" %1 m").arg(scale_ / 10));
}

void GridOptionsDialog::done(int result)
{
    // Accept, reject and the close box all arrive here. The style is stored before the base call,
    // because that call hides the dialog and emits the finished signals, whose handlers may
    // already ask for it.
    style_ = result == QDialog::Accepted ? (optStyle_[0]->isChecked() ? 1 : 2) : 0;
    QDialog::done(result);
}
