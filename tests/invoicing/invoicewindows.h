#pragma once

#include "invoicing/createinvoicedialog.h"
#include "invoicing/invoicecreation.h"
#include "invoicing/invoicedeletedialog.h"
#include "raisingdata.h"
#include "ui/scriptedprompt.h"

#include <QPushButton>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(Answer)

// The two windows on the raising test database, with the scripted prompt.
struct Windows
{
    RaisingData d;
    ScriptedPrompt prompt;
    CreateInvoiceDialog create{d.data.get(), &d.session};
    InvoiceDeleteDialog remove{d.data.get()};

    Windows() { Prompts::install(&prompt); }
    ~Windows() { Prompts::install(nullptr); }

    template <class T> T *in(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    template <class T> T *field(const char *name) { return in<T>(&create, name); }
    void press(QWidget *window, const char *name)
    {
        QTest::mouseClick(in<QPushButton>(window, name), Qt::LeftButton);
    }
    // Shows the window modally through the prompt and runs the steps while it
    // is open; the window's result.
    int run(QDialog *window, const std::function<void()> &steps)
    {
        prompt.handleModal([steps](QDialog *dialog) {
            dialog->show();
            steps();
            dialog->hide();
            return dialog->result();
        });
        return Prompts::showModal(window);
    }
    // Prepares the creation window for the group and runs the steps in it.
    int raise(const std::function<void()> &steps,
              const QString &barcode = QStringLiteral("11111111"))
    {
        if (!create.prepare(barcode))
            qFatal("the creation window could not be prepared");
        return run(&create, steps);
    }
    // Stores invoice 120 of the group without the window.
    void storeInvoice()
    {
        InvoiceCreation::EventGroup group;
        QVERIFY(InvoiceCreation::gather(*d.data, "11111111", false, &group));
        InvoiceCreation::Input in;
        in.number = "120";
        in.invoiceDate = in.overdueDate = QDate(2024, 9, 2);
        QVERIFY(InvoiceCreation::store(*d.data, group, in, [](const QString &) {
                    return true;
                }).stored);
    }
};
