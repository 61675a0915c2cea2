/*
 * Builds the booking-defaults window and moves a customer's defaults between its fields and the
 * data module's booking-defaults table. prepareFor() must run before the window is shown: it loads
 * the colour palette and fills the fields, creating the record when the table holds none. Saving
 * checks for blank fields first, then stores through BookingDefaults::storeInput and closes the
 * window with accept or reject.
 */
#include "customers/bookingdefaultsdialog.h"

#include "common/moneytext.h"
#include "customers/bookingdefaults.h"
#include "customers/caseedit.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/buttons.h"
#include "ui/colorcombo.h"
#include "ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BookingDefaultsDialog::BookingDefaultsDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TformCustExtras"));
    setWindowTitle(QStringLiteral("CUSTOMER EXTRAS"));
    setModal(true);

    using C = CaseEdit::Case;
    Subject = new CaseEdit(C::Upper, this);
    FormHelpers::name(Subject, QStringLiteral("Subject"),
                      QStringLiteral("type the default event name"));
    Venue = new CaseEdit(C::Upper, this);
    FormHelpers::name(Venue, QStringLiteral("Venue"),
                      QStringLiteral("type the default venue name"));
    Color = new ColorCombo(this);
    FormHelpers::name(Color, QStringLiteral("Color"),
                      QStringLiteral("select the event box colour\nto be shown in the planner"));
    Color->setOtherEntryText(QStringLiteral("Custom..."));
    Cost = new CaseEdit(C::Upper, this);
    FormHelpers::name(Cost, QStringLiteral("Cost"),
                      QStringLiteral("type the default cost per session/hour"));

    auto *grid = new QGridLayout;
    int row = 0;
    // Each row puts a right-aligned label in column 0 and the field in column 1. The row counter
    // advances after each call, so rows appear in call order.
    auto addRow = [&](const QString &caption, QWidget *field, const QString &labelName) {
        grid->addWidget(FormHelpers::fieldLabel(caption, field, labelName, this), row, 0,
                        Qt::AlignRight);
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Event Name:"), Subject, QStringLiteral("lblSubject"));
    addRow(QStringLiteral("Venue:"), Venue, QStringLiteral("lblVenue"));
    addRow(QStringLiteral("Colour:"), Color, QStringLiteral("lblColor"));
    addRow(QStringLiteral("Cost:"), Cost, QStringLiteral("lblCost"));

    btnSave = makeButton(QStringLiteral("Save"), QStringLiteral("btnSave"),
                         QStringLiteral("save the customer extras"), this);
    btnCancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"),
                           QStringLiteral("cancel customer extras"), this);
    connect(btnSave, &QPushButton::clicked, this, &BookingDefaultsDialog::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &BookingDefaultsDialog::btnCancelClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormHelpers::heading(QStringLiteral("CUSTOMER EXTRAS"),
                                           QStringLiteral("lblHeading"), this));
    auto *sub = new QLabel(QStringLiteral("Customer Appointment Defaults"), this);
    sub->setObjectName(QStringLiteral("lblSubHeading"));
    sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(sub);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

bool BookingDefaultsDialog::prepareFor(qint64 customer)
{
    // The palette is loaded before any colour is chosen, so setColor and setCurrentIndex below
    // pick from the loaded list.
    Color->loadPalette(palette);

    Table &table = *cm->bookingDefaults();
    // An empty table means the customer has no record yet. One is appended with the
    // MissingRecordColor text, and the fields start blank with the first colour entry selected. If
    // the append fails, the message is shown and false tells the caller not to open the window.
    if (table.isEmpty()) {
        QString error;
        if (!BookingDefaults::appendRecord(table, customer, BookingDefaults::MissingRecordColor,
                                           &error)) {
            Prompts::error(error);
            return false;
        }
        Subject->clear();
        Venue->clear();
        Cost->clear();
        Color->setCurrentIndex(0);
        return true;
    }

    const BookingDefaultsRecord record = BookingDefaults::currentRecord(table);
    Subject->setText(record.Subject);
    Venue->setText(record.Venue);
    // plain() writes the cost without trailing zeros: a count of 125000 shows as "12.5", which
    // readDecimal reads back to the same amount.
    Cost->setText(MoneyText::plain(record.CostPerSession));
    // Colour text that stringToColor cannot read falls back to the first list entry rather than
    // failing.
    if (const std::optional<ColorRef> c = Colors::stringToColor(record.Color))
        Color->setColor(*c);
    else
        Color->setCurrentIndex(0);
    return true;
}

void BookingDefaultsDialog::btnSaveClick()
{
    const BookingDefaultsInput input{Subject->text(), Venue->text(),
                                     Colors::colorToString(Color->color()), Cost->text()};
    const int blanks = BookingDefaults::countBlankFields(input);
    // Blank fields are caught before anything is stored, and the window stays open so the user can
    // fill them in.
    if (blanks > 0) {
        Prompts::warning(BookingDefaults::blankFieldsMessage(blanks));
        return;
    }
    // storeInput gets no error pointer, so the user sees the fixed saveErrorMessage text whatever
    // the cause, and the window closes with reject.
    if (!BookingDefaults::storeInput(*cm->bookingDefaults(), input)) {
        Prompts::error(BookingDefaults::saveErrorMessage());
        reject();
        return;
    }
    accept();
}

void BookingDefaultsDialog::btnCancelClick()
{
    reject();
}
