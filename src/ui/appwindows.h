#pragma once

#include <QPointer>
#include <QtGlobal>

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

// The windows created once at start-up, each in its own typed slot. The
// start-up list fills the slots as it creates the windows; the main window
// holds the set and hands it to the pages, which read the window they open
// from it. A slot empties itself when its window is deleted.
struct AppWindows
{
    QPointer<ExtraEmailsDialog> extraEmails;         // "TFormEmailExtras"
    QPointer<PrintOutDialog> printOut;               // "TFormPrintOut"
    QPointer<NonInvoiceEventDialog> nonInvoiceEvent; // "TFormNonInvoiceEvent"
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
