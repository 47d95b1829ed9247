#pragma once
// frmCalculator ("Πράξεις"): a small workspace window in which the user types an
// arithmetic expression, presses Enter and reads the result. A history of the last
// 30 calculations, shown beside the entry fields once the user opens it, recalls an
// expression for reuse. The main window opens a new, independent calculator each
// time; nothing is kept when it closes.
//
// Keys in the expression field: Enter evaluates, Esc clears the field (the history
// stays), Up and Down walk the history and recall the selected expression.

#include "core/messages.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QToolButton;

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHistorySize = 30;

    // Its refusals go to the message sink.
    explicit frmCalculator(const messages::MessageSink& sink, QWidget* parent = nullptr);

    QLineEdit* txtEquation() const { return txtEquation_; }
    QLineEdit* txtOutPut() const { return txtOutPut_; }
    QListWidget* List() const { return list_; }
    QToolButton* optExpand() const { return optExpand_; }

    // Evaluates the expression field (the Enter key).
    void Evaluate();
    // Puts the selected history entry's expression into the expression field.
    void Recall();
    // Shows the history beside the entry fields (optExpand).
    void Expand();
    bool isExpanded() const { return expanded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    const messages::MessageSink& sink_;
    void buildControls();
    bool handleEquationKey(int key);
    void clearEquation();
    void moveHistorySelection(int step);
    void appendHistory(const QString& entry);
    // A workspace window of fixed size without minimise and maximise: its frame
    // follows the calculator's size.
    void fitWorkspaceFrame();

    QLineEdit* txtEquation_;
    QLineEdit* txtOutPut_;
    QToolButton* optExpand_;
    QListWidget* list_;
    QList<QWidget*> expandedPart_;
    bool expanded_ = false;
};
