#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>

class AboutDialog;
class BookingDefaultsDialog;
class BookingHistoryDialog;
class CreditNoteAmendDialog;
class CreditNoteDialog;
class CreateInvoiceDialog;
class CustomerDialog;
class CustomerSearchDialog;
class DocumentChoiceDialog;
class EmailDialog;
class EventEditDialog;
class EventGroupDeleteDialog;
class EventLinkDialog;
class EventTypeDialog;
class EventsListingPreview;
class ExtraEmailsDialog;
class InvoiceEditDialog;
class InvoiceDeleteDialog;
class InvoicedEventDialog;
class LatePaymentDialog;
class InvoiceSearchDialog;
class InvoiceSettingsDialog;
class LocationChooserDialog;
class NonInvoiceEventDialog;
class PaletteDialog;
class PrintOutDialog;

// The windows created once at start-up, each in its own typed slot, under the
// key of the start-up list. The start-up list fills the slots through hold()
// as it creates the windows; the main window holds the set and hands it to
// the pages. A page reads the windows it opens from the set and connects
// them to itself when they join it (held()); its connections go with it. A
// slot empties itself when its window is deleted.
struct AppWindows : public QObject
{
    Q_OBJECT
public:
    QPointer<ExtraEmailsDialog> extraEmails;         // "TFormEmailExtras"
    QPointer<PrintOutDialog> printOut;               // "TFormPrintOut"
    QPointer<NonInvoiceEventDialog> nonInvoiceEvent; // "TFormAppointment2"
    QPointer<EventTypeDialog> eventType;             // "TFormSelectEvent"
    QPointer<EventEditDialog> eventEdit;             // "TFormEventEdit"
    QPointer<EventGroupDeleteDialog> groupDelete;    // "TFormDeleteEvent"
    QPointer<BookingHistoryDialog> bookingHistory;   // "TFormBookingHistory"
    QPointer<CustomerSearchDialog> customerSearch;   // "TformCustSearch"
    QPointer<BookingDefaultsDialog> bookingDefaults; // "TformCustExtras"
    QPointer<PaletteDialog> palette;                 // "TFormColorCombo"
    QPointer<EventLinkDialog> eventLink;             // "TformEventLink"
    QPointer<LocationChooserDialog> locationChooser; // "TFormResource"
    QPointer<InvoiceDeleteDialog> invoiceDelete;     // "TFormDeleteInvoice"
    QPointer<CustomerDialog> customer;               // "TformCustomer"
    QPointer<CreateInvoiceDialog> createInvoice;     // "TFormEventInvoice"
    QPointer<EventsListingPreview> eventsListing;    // "TFormQRprinting"
    QPointer<AboutDialog> about;                     // "TAboutBox"
    QPointer<InvoicedEventDialog> invoicedEvent;     // "TformAppointment"
    QPointer<InvoiceEditDialog> invoiceEdit;         // "TformEditInvoice"
    QPointer<LatePaymentDialog> latePayment;         // "TformEditLateInvoice"
    QPointer<CreditNoteDialog> creditNote;           // "TformCredit"
    QPointer<CreditNoteAmendDialog> creditNoteAmend; // "TFormCreditEdit"
    QPointer<DocumentChoiceDialog> documentChoice;   // "TFormEmailOptions"
    QPointer<InvoiceSearchDialog> invoiceSearch;     // "TFormSearchInvoice"
    QPointer<EmailDialog> emailing;                  // "TFormEmailing"
    QPointer<InvoiceSettingsDialog> invoiceSettings; // "TformInvoiceSettings"

    // Puts a window into its slot and tells the pages.
    template <class Window> Window *hold(QPointer<Window> AppWindows::*slot, Window *window)
    {
        this->*slot = window;
        emit held();
        return window;
    }

signals:
    // A window joined the set: the pages connect the windows they open that
    // they have not connected yet.
    void held();
};

// The windows a page has connected: a window joining the set later is
// connected once, and the page knows what to undo when it goes.
class WiredWindows
{
public:
    // True the first time a window is added; never for nullptr.
    bool add(QObject *window)
    {
        if (!window || contains(window))
            return false;
        seen << window;
        return true;
    }
    bool contains(const QObject *window) const
    {
        return window && std::any_of(seen.cbegin(), seen.cend(),
                                     [window](const auto &w) { return w.data() == window; });
    }

private:
    QList<QPointer<QObject>> seen;
};

// The window of a slot, for a caller about to open it. Every slot is filled
// at start-up, so an empty one is a wiring fault: a debug build stops here
// naming the window; a release build returns nullptr and the caller does
// nothing.
template <class Window>
Window *requiredWindow(const AppWindows *windows, QPointer<Window> AppWindows::*slot,
                       const char *name)
{
    Window *window = windows ? (windows->*slot).data() : nullptr;
    Q_ASSERT_X(window, name, "window missing: not created at start-up");
    Q_UNUSED(name);
    return window;
}
