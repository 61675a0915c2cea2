/*
 * The customer add and edit window, built from a designer form. startAdding or startEditing set
 * the mode, the stored key and the fields. Saving then runs input, checkCustomer, showVerdicts, a
 * confirmation and CustomerStore::save in that order, and accepts only once the record is stored.
 * The colours of five labels show each check's result, and they start in the passed colour.
 */
#include "customers/customerdialog.h"

#include "customers/caseedit.h"
#include "customers/customerstore.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/prompt.h"
#include "ui_customerdialog.h"

CustomerDialog::CustomerDialog(DataModule *data, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), cm(data),
      ui(std::make_unique<Ui::CustomerDialog>())
{
    ui->setupUi(this);
    FormHelpers::makeHeading(ui->lblHeading);
    // These are the five labels that showVerdicts recolours. Starting them maroon matches a Passed
    // verdict.
    for (QLabel *label :
         {ui->lblBusinessName, ui->lblFirstname, ui->lblSurname, ui->lblPostcode, ui->lblEmail})
        FormHelpers::setLabelColor(label, passedColor());
    connect(ui->btnSaveNewCustomer, &QPushButton::clicked, this,
            &CustomerDialog::btnSaveNewCustomerClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &CustomerDialog::btnCancelClick);
    // A new window starts in adding mode with empty fields.
    startAdding();
}

CustomerDialog::~CustomerDialog() = default;

QColor CustomerDialog::passedColor()
{
    return QColor(0x80, 0x00, 0x00); // maroon
}

QColor CustomerDialog::failedColor()
{
    return QColor(0xFF, 0xFF, 0x00); // yellow
}

QColor CustomerDialog::blankColor()
{
    return QColor(0x00, 0x80, 0x00); // green
}

void CustomerDialog::setTitle(const QString &text)
{
    setWindowTitle(text);
    ui->lblHeading->setText(text);
}

void CustomerDialog::fill(const CustomerInput &in)
{
    ui->BusinessName->setText(in.BusinessName);
    ui->Firstname->setText(in.Firstname);
    ui->Surname->setText(in.Surname);
    ui->Reference->setText(in.Reference);
    ui->Address1->setText(in.Address1);
    ui->Address2->setText(in.Address2);
    ui->Address3->setText(in.Address3);
    ui->County->setText(in.County);
    ui->Postcode->setText(in.Postcode);
    ui->Telephone->setText(in.Telephone);
    ui->FAX->setText(in.FAX);
    ui->Mobile->setText(in.Mobile);
    ui->Email->setText(in.Email);
    ui->Comments->setPlainText(in.Comments);
}

void CustomerDialog::startAdding()
{
    currentMode = CustomerWindowMode::Adding;
    // Key 0 in adding mode; save receives it together with the mode.
    editingKey = 0;
    fill(CustomerInput());
    setTitle(QStringLiteral("ADDING CUSTOMER DETAILS"));
}

void CustomerDialog::startEditing(const CustomerRecord &customer)
{
    currentMode = CustomerWindowMode::Editing;
    editingKey = customer.key;
    // The fields come from the record through CustomerStore::inputOf. The key is kept so that save
    // writes over this record.
    fill(CustomerStore::inputOf(customer));
    setTitle(QStringLiteral("EDITING CUSTOMER DETAILS"));
}

CustomerInput CustomerDialog::input() const
{
    CustomerInput in;
    in.BusinessName = ui->BusinessName->text();
    in.Firstname = ui->Firstname->text();
    in.Surname = ui->Surname->text();
    in.Reference = ui->Reference->text();
    in.Address1 = ui->Address1->text();
    in.Address2 = ui->Address2->text();
    in.Address3 = ui->Address3->text();
    in.County = ui->County->text();
    in.Postcode = ui->Postcode->text();
    in.Telephone = ui->Telephone->text();
    in.FAX = ui->FAX->text();
    in.Mobile = ui->Mobile->text();
    in.Email = ui->Email->text();
    in.Comments = ui->Comments->toPlainText();
    return in;
}

void CustomerDialog::showVerdicts(const CustomerCheck &check)
{
    // Passed falls through to maroon, as does any value the switch does not name.
    auto colour = [](FieldVerdict v) {
        switch (v) {
        case FieldVerdict::Failed:
            return failedColor();
        case FieldVerdict::Blank:
            return blankColor();
        case FieldVerdict::Passed:
            break;
        }
        return passedColor();
    };
    FormHelpers::setLabelColor(ui->lblBusinessName, colour(check.businessName));
    FormHelpers::setLabelColor(ui->lblFirstname, colour(check.firstname));
    FormHelpers::setLabelColor(ui->lblSurname, colour(check.surname));
    FormHelpers::setLabelColor(ui->lblPostcode, colour(check.postcode));
    FormHelpers::setLabelColor(ui->lblEmail, colour(check.email));
}

void CustomerDialog::btnSaveNewCustomerClick()
{
    // Saved with Return, the field being typed in is never left: it gets what
    // leaving it gives (the others had theirs when they were left).
    if (auto *typing = qobject_cast<CaseEdit *>(focusWidget()))
        typing->normalise();
    // The check and the store both use this one snapshot of the fields, so what is saved is
    // exactly what was checked.
    const CustomerInput typed = input();
    const CustomerCheck check = checkCustomer(typed);
    showVerdicts(check);
    // The labels are already recoloured at this point. The warning gives the count, for example
    // "There are 2 errors", and the window stays open for correction.
    if (!check.ok()) {
        Prompts::warning(customerCheckMessage(check.errors));
        return;
    }
    // Declining leaves the window open with nothing stored.
    if (!Prompts::confirm(customerConfirmText(currentMode)))
        return;

    // If stored is false, nothing was saved, so the error is shown and the window stays open.
    const CustomerStore::SaveResult saved = CustomerStore(*cm).save(currentMode, editingKey, typed);
    if (!saved.stored) {
        Prompts::error(saved.error);
        return;
    }
    // Once the customer is stored, a defaults error or a failed relocation is only reported, and
    // the window still accepts.
    if (!saved.defaultsError.isEmpty())
        Prompts::error(saved.defaultsError);
    if (!saved.relocated)
        Prompts::warning(CustomerStore::UnableToRelocate);
    accept();
}

void CustomerDialog::btnCancelClick()
{
    reject();
}

// Focus is set after the base showEvent on every showing, so typing always starts in the business
// name.
void CustomerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->BusinessName->setFocus();
}
