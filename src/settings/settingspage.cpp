/*
 * Shows the business settings as read-only labels beside picture buttons, and opens one small edit
 * box at a time to change them. buildValues lays out the caption rows, the picture buttons, the
 * logo button and the colours button. refreshValues fills every label and the logo from the store;
 * it runs after each post to the settings table and whenever the page is shown. openBox and
 * closeBox keep editingBox, which disables the exit and colours buttons while a box is open. The
 * mail password goes through MailPassword and is never shown in the labels.
 */
#include "settings/settingspage.h"

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "palette/palettedialog.h"
#include "settings/mailpassword.h"
#include "settings/settingsbox.h"
#include "ui/appwindows.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"
#include "ui_addressbox.h"
#include "ui_contactbox.h"
#include "ui_emailbox.h"
#include "ui_namebox.h"
#include "ui_otherbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Read-only rows: caption, then the fields shown beside it.
struct ValueRow
{
    // Latin-1 text, turned into a QString when the caption label is made.
    const char *caption;
    QStringList fields;
};
} // namespace

// MailPassword is keyed by the data directory, so each workspace has its own password entry.
SettingsPage::SettingsPage(DataModule *data, SessionState *flags, QWidget *parent)
    : QWidget(parent), cm(data), session(flags), store(data->settings()),
      password(new MailPassword(data->dataDirectory(), this))
{
    setObjectName(QStringLiteral("SettingsPage"));
    // buildValues must run before refreshValues, which fills the labels in values and sets
    // imgLogo's icon.
    buildValues();
    buildBoxes();
    connect(password, &MailPassword::stored, this, &SettingsPage::onPasswordStored);
    // Every post to the settings table repaints the labels, so saves made from the boxes show at
    // once.
    connect(cm->settings(), &Table::afterPost, this, &SettingsPage::refreshValues);
    refreshValues();
}

SettingsPage::~SettingsPage() = default;

QToolButton *SettingsPage::picture(const QString &name, const QString &hint, int icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    // icon arrives as an int and is cast back to a QStyle::StandardPixmap.
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    // Appended in creation order; buildValues connects the clicks by index into pictures.
    pictures << button;
    return button;
}

QLabel *SettingsPage::value(const QString &field)
{
    auto *label = new QLabel(this);
    // Keyed by field name, so each field has one label; a repeated field would replace the earlier
    // entry.
    label->setObjectName(QStringLiteral("db") + field);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    values.insert(field, label);
    return label;
}

void SettingsPage::buildValues()
{
    static const ValueRow rows[] = {
        {"Company Name:", {QStringLiteral("CompanyName")}},
        {"Company Reg No:", {QStringLiteral("CompanyNumber")}},
        {"VAT Reg No:", {QStringLiteral("VATregNumber")}},
        {"Address:",
         {QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("Address3")}},
        {"County:", {QStringLiteral("County")}},
        {"Post Code:", {QStringLiteral("PostCode")}},
        {"Phone:", {QStringLiteral("PhoneNumber")}},
        {"Fax:", {QStringLiteral("FaxNumber")}},
        {"Mobile:", {QStringLiteral("MobileNumber")}},
        {"Email:", {QStringLiteral("Email")}},
        {"Contact:", {QStringLiteral("ContactName")}},
        {"Skype:", {QStringLiteral("Skype")}},
        {"AOL:", {QStringLiteral("AOL")}},
        {"MSN:", {QStringLiteral("MSN")}},
        {"Yahoo:", {QStringLiteral("YAHOO")}},
        {"Business Hours Start:", {QStringLiteral("StartTime")}},
        {"Finish:", {QStringLiteral("EndTime")}},
        {"Cost per Hour:", {QStringLiteral("BasicCost")}},
        {"ISP Host:", {QStringLiteral("Host")}},
        {"Port #:", {QStringLiteral("PortNumber")}},
        {"User ID:", {QStringLiteral("UserID")}},
    };
    auto *grid = new QGridLayout;
    int row = 0;
    for (const ValueRow &r : rows) {
        auto *caption = new QLabel(QString::fromLatin1(r.caption), this);
        // The cost caption is kept so that setCostCaption can change it to match the charging
        // method.
        if (r.fields.first() == QLatin1String("BasicCost")) {
            lblCost = caption;
            caption->setObjectName(QStringLiteral("lblCost"));
        }
        grid->addWidget(caption, row, 1, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        for (const QString &field : r.fields) {
            QLabel *v = value(field);
            ValueLabels::setCaption(v, caption->text());
            column->addWidget(v);
        }
        // A row with several fields, such as Address, gets its buddy on the first label.
        caption->setBuddy(values.value(r.fields.first()));
        grid->addLayout(column, row, 2);
        ++row;
    }
    // The pictures that open the boxes, beside the rows they change.
    grid->addWidget(picture(QStringLiteral("imgName"),
                            QStringLiteral("click to change the name and other details"),
                            QStyle::SP_FileDialogDetailedView),
                    0, 0, 3, 1, Qt::AlignTop);
    // The row spans follow the rows table: name covers rows 0 to 2, address 3 to 5, contact 6 to
    // 14 (nine rows), other 15 to 17, and email 18 to 20.
    grid->addWidget(picture(QStringLiteral("imgAddress"),
                            QStringLiteral("click to change the address"), QStyle::SP_DirHomeIcon),
                    3, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(picture(QStringLiteral("imgContact"),
                            QStringLiteral("click to change contact details"),
                            QStyle::SP_FileDialogContentsView),
                    6, 0, 9, 1, Qt::AlignTop);
    grid->addWidget(picture(QStringLiteral("imgOther"),
                            QStringLiteral("click to change other information"),
                            QStyle::SP_FileDialogInfoView),
                    15, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(picture(QStringLiteral("imgEmail"),
                            QStringLiteral("click to change the  email settings"),
                            QStyle::SP_DriveNetIcon),
                    18, 0, 3, 1, Qt::AlignTop);
    // The indexes follow the creation order above: 0 name, 1 address, 2 contact, 3 other, 4 email.
    // Reordering the picture calls changes which slot each button reaches.
    connect(pictures[0], &QToolButton::clicked, this, &SettingsPage::imgNameClick);
    connect(pictures[1], &QToolButton::clicked, this, &SettingsPage::imgAddressClick);
    connect(pictures[2], &QToolButton::clicked, this, &SettingsPage::imgContactClick);
    connect(pictures[3], &QToolButton::clicked, this, &SettingsPage::imgOtherClick);
    connect(pictures[4], &QToolButton::clicked, this, &SettingsPage::imgEmailClick);

    imgLogo = new QToolButton(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setToolTip(QStringLiteral("click to change the logo"));
    imgLogo->setAccessibleName(imgLogo->toolTip());
    // The icon is 120 pixels, the size refreshValues scales the logo to, inside a button at least
    // 130 pixels square.
    imgLogo->setIconSize(QSize(120, 120));
    imgLogo->setMinimumSize(130, 130);
    imgLogo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(imgLogo, &QToolButton::clicked, this, &SettingsPage::imgLogoClick);

    btnColours = new QPushButton(QStringLiteral("COLOURS"), this);
    btnColours->setObjectName(QStringLiteral("btnColours"));
    btnColours->setToolTip(QStringLiteral("edit the colour pallette"));
    btnColours->setAccessibleName(btnColours->text());
    connect(btnColours, &QPushButton::clicked, this, &SettingsPage::btnColoursClick);

    auto *side = new QVBoxLayout;
    side->addWidget(imgLogo, 0, Qt::AlignHCenter);
    side->addStretch();
    side->addWidget(btnColours);

    auto *top = new QHBoxLayout(this);
    // The grid gets stretch 2, so it takes the extra width while the logo column keeps its own
    // size.
    top->addLayout(grid, 2);
    top->addLayout(side);
}

void SettingsPage::refreshValues()
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &field = it.key();
        QString text;
        // Without a record, every label is emptied and the logo is cleared below.
        if (!store.hasRecord())
            text = QString();
        else if (field == QLatin1String("StartTime") || field == QLatin1String("EndTime"))
            text = SettingsStore::timeText(store.value(field));
        else if (field == QLatin1String("BasicCost"))
            text = Money::fromCount(store.value(field).toLongLong()).toString();
        else
            text = store.text(field);
        ValueLabels::show(it.value(), text);
    }
    QPixmap logo;
    if (store.hasRecord())
        logo.loadFromData(store.value(QStringLiteral("Logo")).toByteArray());
    // An empty or unreadable Logo value leaves logo null, so the button switches to text-only and
    // shows "(no logo)".
    if (logo.isNull()) {
        imgLogo->setIcon(QIcon());
        imgLogo->setText(QStringLiteral("(no logo)"));
        imgLogo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        // Scaled keeping its proportions: a 400 by 200 picture becomes 120 by 60.
        imgLogo->setIcon(
            QIcon(logo.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        imgLogo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void SettingsPage::showEvent(QShowEvent *event)
{
    // The main window opens the tables at its creation; a page shown on its
    // own opens the settings table itself.
    if (!cm->settings()->isOpen())
        cm->settings()->open();
    refreshValues();
    QWidget::showEvent(event);
}

void SettingsPage::setExitButton(QAbstractButton *exit)
{
    exitButton = exit;
    // If a box is already open when the exit button is set, the button starts disabled.
    if (exitButton)
        exitButton->setEnabled(!editingBox);
}

void SettingsPage::setWindows(const AppWindows *startupWindows)
{
    windows = startupWindows;
}

void SettingsPage::setImportEnabled(bool enabled)
{
    btnImport->setEnabled(enabled);
}

void SettingsPage::setCostCaption(const QString &caption)
{
    // lblCost is created in buildValues, so this works only after construction. The value label's
    // caption changes too, so ValueLabels stays in step.
    lblCost->setText(caption);
    ValueLabels::setCaption(values.value(QStringLiteral("BasicCost")), caption);
}

QString SettingsPage::costCaptionFor() const
{
    return store.storedCostCaption();
}

void SettingsPage::setEditing(bool on)
{
    // editingBox allows one open box at a time; the exit and colours buttons stay disabled while
    // it is set.
    editingBox = on;
    if (exitButton)
        exitButton->setEnabled(!on);
    btnColours->setEnabled(!on);
}

bool SettingsPage::openBox(SettingsBox *box)
{
    // Another box is open, so the caller's click does nothing.
    if (editingBox)
        return false;
    // The table is opened before the click handler reads the store into the box.
    if (!cm->settings()->isOpen())
        cm->settings()->open();
    setEditing(true);
    box->setVisible(true);
    return true;
}

void SettingsPage::closeBox(SettingsBox *box)
{
    setEditing(false);
    // The edits are cleared before the box is hidden, so the next opening starts empty and
    // unmodified until the handler refills them.
    box->clearEdits();
    if (box == pnlEmail) {
        // The email port edit is reset to 0 rather than left empty, and the password hint is
        // removed.
        pnlEmail->ui->ePortNumber->setText(QStringLiteral("0"));
        ePassword->setPlaceholderText(QString());
    }
    if (box == pnlOther) {
        // Index 0 is the per-hour choice, the same one imgOtherClick uses when perHour is set.
        cbCharging->setCurrentIndex(0);
        lblBoxCost->setText(SettingsStore::costCaption(true));
    }
    box->setVisible(false);
}

void SettingsPage::btnCancelClick(SettingsBox *box)
{
    closeBox(box);
}

void SettingsPage::btnColoursClick()
{
    if (editingBox)
        return;
    // Nothing opens when the lookup in windows gives no window.
    if (auto *palette = requiredWindow(windows, &AppWindows::palette, "TFormColorCombo"))
        Prompts::showModal(palette);
}

void SettingsPage::imgNameClick()
{
    if (!openBox(pnlName))
        return;
    const NameBoxInput in = store.nameBox();
    pnlName->ui->eCompanyName->setText(in.companyName);
    pnlName->ui->eCompanyNumber->setText(in.companyNumber);
    pnlName->ui->eVATregNumber->setText(in.vatRegNumber);
    pnlName->ui->eVATRate->setText(in.vatRate);
    pnlName->ui->eCompanyName->setFocus();
}

void SettingsPage::imgAddressClick()
{
    if (!openBox(pnlAddress))
        return;
    const AddressBoxInput in = store.addressBox();
    pnlAddress->ui->eAddress1->setText(in.address1);
    pnlAddress->ui->eAddress2->setText(in.address2);
    pnlAddress->ui->eAddress3->setText(in.address3);
    pnlAddress->ui->eCounty->setText(in.county);
    pnlAddress->ui->ePostCode->setText(in.postCode);
    pnlAddress->ui->eAddress1->setFocus();
}

void SettingsPage::imgOtherClick()
{
    if (!openBox(pnlOther))
        return;
    const OtherBoxInput in = store.otherBox();
    pnlOther->ui->eStartTime->setText(in.startTime);
    pnlOther->ui->eEndTime->setText(in.endTime);
    pnlOther->ui->eBasicCost->setText(in.cost);
    // Index 0 means charging per hour and 1 the other method; the caption under the cost follows
    // the same choice.
    cbCharging->setCurrentIndex(in.perHour ? 0 : 1);
    lblBoxCost->setText(SettingsStore::costCaption(in.perHour));
    pnlOther->ui->eStartTime->setFocus();
}

void SettingsPage::imgEmailClick()
{
    if (!openBox(pnlEmail))
        return;
    const EmailBoxInput in = store.emailBox();
    pnlEmail->ui->eHost->setText(in.host);
    pnlEmail->ui->ePortNumber->setText(in.port);
    pnlEmail->ui->eUserID->setText(in.userId);
    pnlEmail->ui->eFromName->setText(in.fromName);
    pnlEmail->ui->eFromAddress->setText(in.fromAddress);
    pnlEmail->ui->eReplyTo->setText(in.replyTo);
    // The password itself is never put back into the window; the edit says
    // whether one is kept, and stays untouched unless the user types.
    ePassword->clear();
    ePassword->setModified(false);
    // The record holds either StoredMarker or nothing. The marker means the store has the
    // password; otherwise a session copy is reported if there is one, and if not, no hint is
    // shown.
    if (store.text(QStringLiteral("Password")) == MailPassword::StoredMarker)
        ePassword->setPlaceholderText(QStringLiteral("(saved in the desktop's secret store)"));
    else if (password->hasSessionPassword())
        ePassword->setPlaceholderText(QStringLiteral("(kept for this session only)"));
    else
        ePassword->setPlaceholderText(QString());
    pnlEmail->ui->eHost->setFocus();
}

void SettingsPage::imgContactClick()
{
    if (!openBox(pnlContact))
        return;
    const ContactBoxInput in = store.contactBox();
    pnlContact->ui->ePhoneNumber->setText(in.phone);
    pnlContact->ui->eFaxNumber->setText(in.fax);
    pnlContact->ui->eMobileNumber->setText(in.mobile);
    pnlContact->ui->eEmail->setText(in.email);
    pnlContact->ui->eContactName->setText(in.contactName);
    pnlContact->ui->eSkype->setText(in.skype);
    pnlContact->ui->eAOL->setText(in.aol);
    pnlContact->ui->eMSN->setText(in.msn);
    pnlContact->ui->eYAHOO->setText(in.yahoo);
    pnlContact->ui->ePhoneNumber->setFocus();
}

void SettingsPage::cbChargingChange()
{
    // The caption follows the combo: index 0 gives the per-hour caption.
    lblBoxCost->setText(SettingsStore::costCaption(cbCharging->currentIndex() == 0));
}
