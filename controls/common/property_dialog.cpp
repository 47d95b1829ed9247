/*
 * Runs property pages on the tabs of one dialog and applies their edits. An edit marks its page
 * changed, the page's ChangedMarked signal reaches updateApplyButton, and the Apply button is
 * enabled while at least one page is marked. Ok and Apply both run PropertyDialog::Apply, which
 * walks the changed pages in tab order and stops at the first refusal, showing that page and its
 * text.
 */
#include "controls/common/property_dialog.h"

#include "controls/common/control_units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {}

void PropertyPage::setChanged(bool changed)
{
    // The flag is set before the signal, because the dialog's slot reads Changed() when the signal
    // arrives.
    changed_ = changed;
    emit ChangedMarked(changed);
}

void PropertyPage::selectListItem(QComboBox* list, int value)
{
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

bool PropertyPage::refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QCheckBox* PropertyPage::addCheckBox(const char* name, const QString& caption, QWidget* parent, int left,
                                     int top, int width, int height)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    control_units::placeInTwips(box, left, top, width, height);
    // toggled also fires when code changes the box, so a page that loads its fields has to clear
    // the mark after loading, not before.
    connect(box, &QCheckBox::toggled, this, [this] { setChanged(true); });
    return box;
}

QComboBox* PropertyPage::addList(const char* name, const QStringList& items, QWidget* parent, int left,
                                 int top, int width, int height)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // addItems selects the first item of an empty list. This undoes it before the connection below
    // is made, so that building the list does not mark the page changed.
    list->setCurrentIndex(-1);
    control_units::placeInTwips(list, left, top, width, height);
    connect(list, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    return list;
}

PropertyDialog::PropertyDialog(const std::vector<PropertyPage*>& pages, QWidget* parent)
    : QDialog(parent), pages_(pages)
{
    setObjectName(QStringLiteral("PropertyDialog"));
    setWindowTitle(QStringLiteral("Property Pages"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabPages"));
    for (PropertyPage* page : pages_) {
        // addTab makes the tab widget take over the page. The caption is the object name, which
        // must therefore be set before the dialog is built.
        tabs_->addTab(page, page->objectName());
        connect(page, &PropertyPage::ChangedMarked, this, &PropertyDialog::updateApplyButton);
    }
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("lblError"));
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    error_->setPalette(red);
    error_->hide();

    buttons_ = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons_->setObjectName(QStringLiteral("buttons"));
    connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &PropertyDialog::applyAndClose);
    connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { Apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(error_);
    layout->addWidget(buttons_);
    updateApplyButton();
}

void PropertyDialog::SelectionChanged()
{
    for (PropertyPage* page : pages_)
        page->SelectionChanged();
    updateApplyButton();
}

bool PropertyDialog::Apply()
{
    for (PropertyPage* page : pages_) {
        if (!page->Changed())
            continue;
        QString why;
        if (!page->ApplyChanges(&why)) {
            tabs_->setCurrentWidget(page);
            error_->setText(why);
            error_->show();
            return false;
        }
        // Pages applied before a later refusal stay written and unmarked: if pages 1 and 3 are
        // changed and 3 refuses, the next Apply asks only page 3, unless page 1 is edited again.
        page->setChanged(false);
    }
    error_->clear();
    error_->hide();
    updateApplyButton();
    return true;
}

// The label is the only store of the text, so clearing it in Apply also empties this result.
QString PropertyDialog::errorText() const { return error_->text(); }

void PropertyDialog::updateApplyButton()
{
    bool any = false;
    for (const PropertyPage* page : pages_)
        any = any || page->Changed();
    buttons_->button(QDialogButtonBox::Apply)->setEnabled(any);
}

void PropertyDialog::applyAndClose()
{
    if (Apply())
        accept();
}
