#pragma once

#include "appointments/booking/bookingrules.h"
#include "appointments/booking/stagedevents.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTime>

#include <memory>

class CustomerPicker;
class DataModule;
class QLineEdit;
class QWidget;
class RecordListModel;
class SessionState;

namespace Ui {
class EventEntryDialog;
}

// Where a new booking starts: the planner column's date and the selected
// slots' start and end.
struct BookingSlot
{
    QDate day;
    QTime start;
    QTime end;
};

// The event entry window shared by the invoiced and the non-invoice window:
// the event fields, the single-event and multiple-events panels, and the
// waiting list over the staging table with DELETE CURRENT, SAVE EVENTS and
// CANCEL. Handlers read the fields into an EntryInput, call the booking rules
// and the staging store, and speak through the prompt seam.
class EventEntryDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Invoiced,
        NonInvoice
    };

    EventEntryDialog(Kind kind, DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~EventEntryDialog() override;

    Kind kind() const { return entryKind; }
    QString barcode() const { return code; }
    int listedDates() const { return dates.count(); }

    // The customer list (invoiced window) lists the customer table itself and
    // follows it; saveEnabled: SAVE EVENTS may be used once events wait.
    void refreshCustomers(bool saveEnabled);
    // The palette file read into the colour list on showing; empty: the one in
    // the start directory.
    void setPalettePath(const QString &path) { palette = path; }

    // Prepares a new booking. fromChooser: the multiple-date controls are
    // enabled (else ADD EVENT, for the planner's Insert key).
    void prepare(const BookingSlot &slot, bool fromChooser);

    // Handlers of the controls.
    void customerChosen(int index);
    bool timeBoxLeft(QLineEdit *box);
    void btnAddEventClick();
    void btnAddDateClick();
    void btnDeleteDateClick();
    void cbMultipleDatesClick(bool ticked);
    void cbSameInvoiceClick(bool ticked);
    void btnFinishClick(); // the visible FINISH
    void btnDeleteCurrentClick();
    void btnSaveEventsClick();
    void btnCancelClick();

    // Escape and the window's close box cancel as CANCEL does.
    void reject() override;

signals:
    // SAVE EVENTS wrote the waiting events; the planner shows the last date.
    void eventsSaved(const QDate &lastDate);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpForm();
    void setUpWaitingList();
    BookingRules::EntryInput readInput() const;
    bool checkBeforeStaging(const BookingRules::EntryInput &input, bool multiple);
    void finish(BookingKind bookingKind, const QString &emptyMessage);
    void refreshDateList();
    void enableWaitingButtons();
    void setMultipleControlsEnabled(bool on);
    bool sameInvoiceFinishOpen() const;
    void resetAfterLastRemoved();
    void reset();

    std::unique_ptr<Ui::EventEntryDialog> ui;
    Kind entryKind;
    DataModule *cm;
    SessionState *session;
    StagingStore store;
    QString palette;
    QString code;
    QString rememberedNote;
    BookingRules::DateList dates;
    CustomerPicker *customers = nullptr;
    RecordListModel *waiting = nullptr;
    bool customersExist = true;
    bool checkingTime = false;
};

// "INVOICED EVENT INFORMATION" (TformAppointment).
class InvoicedEventDialog : public EventEntryDialog
{
    Q_OBJECT
public:
    InvoicedEventDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr)
        : EventEntryDialog(Kind::Invoiced, data, session, parent)
    {}
};

// "NON-INVOICE EVENT" (TFormAppointment2).
class NonInvoiceEventDialog : public EventEntryDialog
{
    Q_OBJECT
public:
    NonInvoiceEventDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr)
        : EventEntryDialog(Kind::NonInvoice, data, session, parent)
    {}
};
