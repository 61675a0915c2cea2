#pragma once

#include <QDialog>

class CaseEdit;
class ColorCombo;
class QPushButton;
class DataModule;

// The booking-defaults window: the event name, venue, colour and cost that
// fill the appointment window for the current customer. The page switches the
// customer filter of the booking-defaults table on while it is open, so the
// table's current record is the customer's.
class BookingDefaultsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BookingDefaultsDialog(DataModule *data, QWidget *parent = nullptr);

    // The palette file read into the colour list; empty: the one in the start
    // directory.
    void setPalettePath(const QString &path) { palette = path; }

    // Loads the palette into the colour list and fills the fields from the
    // customer's record, creating the record first when there is none. False,
    // with the message shown, when the record could not be created.
    bool prepareFor(qint64 customer);

    void btnSaveClick();
    void btnCancelClick();

private:
    DataModule *cm;
    QString palette;
    CaseEdit *Subject = nullptr;
    CaseEdit *Venue = nullptr;
    ColorCombo *Color = nullptr;
    CaseEdit *Cost = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
};
