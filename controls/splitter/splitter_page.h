#pragma once
// General: the property page of Splitter.
//
// It shows nine properties of the first selected splitter and writes all nine
// back on apply. Every field is converted before anything is written: a field
// that does not convert leaves the splitter as it was and is named.

#include "ksplitter2_export.h"

#include "controls/common/property_dialog.h"

#include <QList>
#include <QPointer>

class Splitter;
class QCheckBox;
class QComboBox;
class QLineEdit;

class KSPLITTER2_EXPORT SplitterPage : public PropertyPage {
    Q_OBJECT
public:
    explicit SplitterPage(QWidget* parent = nullptr);

    // The splitters selected in the host; the page works on the first.
    void setSelectedControls(const QList<Splitter*>& splitters);

    void SelectionChanged() override;
    bool ApplyChanges(QString* error) override;

private:
    QLineEdit* addTextBox(const char* name, int left, int top, int width, int height);
    Splitter* first() const;

    QList<QPointer<Splitter>> splitters_;
    QLineEdit* txtMinWidth1_ = nullptr;
    QLineEdit* txtMinWidth2_ = nullptr;
    QLineEdit* txtSplitter_Width_ = nullptr;
    QLineEdit* txtLeftTopSize_ = nullptr;
    QCheckBox* chkSplitter_Active_ = nullptr;
    QCheckBox* chkEnable_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
};
