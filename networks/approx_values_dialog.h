#pragma once
// frmApproxValues: asks for new approximate coordinates of the unknown point when
// the iteration of the multiple resection by angles has not settled. One point is
// typed ("X,Y", "#code" or "&code"); OK hands it back through X, Y and Κωδ, and
// "Άκυρο", Esc and the close button give Κωδ "False".
//
// A modal QDialog (exec), so that the calculation waits for the answer. Enter acts
// as OK and Esc as "Άκυρο" on the key press, wherever the focus is; neither button
// is a default button, so the Enter that closes the "Λάθος προσεγγιστικές τιμές" box
// presses nothing here.
//
// The caller uses Ask, which also resolves an "&code" entry: the point is picked in
// the drawing once the dialog has closed (a modal dialog would block the drawing),
// and a failed pick asks again.

#include "core/core_context.h"
#include "core/records.h"

#include <QDialog>
#include <optional>
#include <string>

class MorvexBox;
class QPushButton;

class ApproxValuesDialog : public QDialog {
    Q_OBJECT
public:
    // The point text is read with the context; its refusals go to the platform's
    // information box through the context's sink (Show_Information).
    explicit ApproxValuesDialog(const CoreContext& context, QWidget* parent = nullptr);

    // The answer, read after the dialog has closed: the accepted point's X, Y and
    // Code (empty for typed coordinates), or Κωδ "False" after a cancel. Whether the
    // dialog was accepted and whether its point is still to pick is said by
    // result() and Pick_Pending(), never by the code, which is the user's own.
    double X() const { return X_; }
    double Y() const { return Y_; }
    const std::string& Κωδ() const { return code_; }
    // An "&code" point was accepted: Κωδ is the code to pick in the drawing.
    bool Pick_Pending() const { return pickPending_; }

    MorvexBox* txtValue() const { return txtValue_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    // Asks, titled with the caption, until the user gives a usable point (returned)
    // or cancels (none). An "&code" point is picked in the drawing after the dialog
    // has closed; when the pick fails the user is told and asked again, with the
    // text as typed.
    static std::optional<PointRecord> Ask(QWidget* parent, const QString& caption, const CoreContext& context);

    // Esc, "Άκυρο" and the close button: Κωδ "False", the dialog closes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOk_Click();
    // Enter and Esc; false for any other key.
    bool handleKey(int key);

    MorvexBox* txtValue_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    CoreContext context_;
    double X_ = 0.0;
    double Y_ = 0.0;
    std::string code_;
    bool pickPending_ = false;
};
