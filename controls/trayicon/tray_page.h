#pragma once
// PropertyPage1: the property page of KTrayIcon.
//
// It sets the action of each mouse button and the menu rule of the first
// selected icon.

#include "ktrayicon_export.h"

#include "controls/common/property_dialog.h"

#include <QList>
#include <QPointer>

class KTrayIcon;
class QCheckBox;
class QComboBox;

class KTRAYICON_EXPORT TrayIconPage : public PropertyPage {
    Q_OBJECT
public:
    explicit TrayIconPage(QWidget* parent = nullptr);

    void setSelectedControls(const QList<KTrayIcon*>& icons);

    void SelectionChanged() override;
    bool ApplyChanges(QString* error) override;

private:
    QComboBox* addActionList(const char* name, int left, int top, int width, int height);
    KTrayIcon* first() const;

    QList<QPointer<KTrayIcon>> icons_;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QCheckBox* check1_ = nullptr;
};
