#pragma once
// Property pages and the dialog that shows them.
//
// A page edits some members of the controls selected in the host. The dialog
// tells each page when the selection changes; the page loads its fields from
// the selected controls and marks itself changed on any edit. Ok and Apply ask
// every changed page to apply its fields. A page applies all of its values or
// none: it converts every field first, and when one does not convert it changes
// nothing and names that field. The dialog then shows the text and stays open.

#include "controlcommon_export.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTabWidget;

class CONTROLCOMMON_EXPORT PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(QWidget* parent = nullptr);

    // Loads the fields from the selected controls.
    virtual void SelectionChanged() = 0;
    // Writes the fields to the selected controls; on failure nothing is written
    // and error names the field that is wrong.
    virtual bool ApplyChanges(QString* error) = 0;

    bool Changed() const { return changed_; }
    void setChanged(bool changed);

signals:
    void ChangedMarked(bool changed);

protected:
    // Selects the list item at the value's position; a value the list does not
    // hold selects none.
    static void selectListItem(QComboBox* list, int value);
    // Fills error with the text naming the wrong field and returns false.
    static bool refuse(QString* error, const QString& why);

    // A check box or a list on the page or on a frame of it: named, placed in
    // twips and marking the page changed when edited. A list starts with no item
    // selected.
    QCheckBox* addCheckBox(const char* name, const QString& caption, QWidget* parent, int left, int top,
                           int width, int height);
    QComboBox* addList(const char* name, const QStringList& items, QWidget* parent, int left, int top,
                       int width, int height);

private:
    bool changed_ = false;
};

class CONTROLCOMMON_EXPORT PropertyDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog shows the pages on tabs, in the given order, and takes them over.
    explicit PropertyDialog(const std::vector<PropertyPage*>& pages, QWidget* parent = nullptr);

    // Sends the selection-changed notice to every page.
    void SelectionChanged();
    // Applies every changed page; false when one of them refused.
    bool Apply();
    // The text of the last refusal, empty when the last apply succeeded.
    QString errorText() const;

private:
    void updateApplyButton();
    void applyAndClose();

    std::vector<PropertyPage*> pages_;
    QTabWidget* tabs_ = nullptr;
    QLabel* error_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
