#pragma once
// MorvexPage: the property page of MorvexBox.
//
// It edits the entry type and rules, the two behaviour flags and the look of
// the selected boxes, and shows an example of a valid entry for the chosen
// type. Loading shows the values of the last selected box; applying writes the
// same eight values into every selected box.

#include "morvexbox_export.h"

#include "controls/common/property_dialog.h"

#include <QList>
#include <QPointer>

class MorvexBox;
class QCheckBox;
class QComboBox;
class QLabel;

class MORVEXBOX_EXPORT MorvexPage : public PropertyPage {
    Q_OBJECT
public:
    explicit MorvexPage(QWidget* parent = nullptr);

    // The boxes the page works on; call SelectionChanged after setting them.
    void setSelectedControls(const QList<MorvexBox*>& boxes);

    void SelectionChanged() override;
    bool ApplyChanges(QString* error) override;

    // The example text shown for an entry type; empty outside 0 to 3.
    static QString exampleFor(int enterType);

private:
    void onEntryTypePicked(int index);
    void onAppearanceToggled(bool on);
    void onBorderToggled(bool on);

    QList<QPointer<MorvexBox>> boxes_;
    QLabel* lblExample_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QCheckBox* chkWhole_Number_ = nullptr;
    QCheckBox* chkNegatives_ = nullptr;
    QCheckBox* chkAllow_Codes_ = nullptr;
    QCheckBox* chkSelect_On_Focus_ = nullptr;
    QCheckBox* chkColorDisabled_ = nullptr;
    QCheckBox* chkAppearance_ = nullptr;
    QCheckBox* chkBorder_ = nullptr;
};
