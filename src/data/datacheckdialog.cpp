/*
 * Builds and drives the progress window of the table check. The check calls progressCallback with
 * each StatusRecord. A start record creates the single window kept in theWindow and centres it on
 * the primary screen. Later records update the labels and the bar through showReport, and a finish
 * record deletes the window. Each answer tells the check whether to go on. The Cancel button and a
 * refused repair both set stop, which makes every later report answer false. processEvents after
 * each update lets the window repaint and the Cancel click arrive while the check runs.
 */
#include "data/datacheckdialog.h"

#include "common/applicationtitle.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Deleted by a new start and by the finish. The destructor clears it when the window it points at
// goes away, so it never dangles.
DataCheckDialog *theWindow = nullptr; // the one window of a running check

constexpr int BarHeight = 14;
// With FrameWidth 345 the bar can grow to at most 345 - 2 * 10 = 325 pixels.
constexpr int BarMargin = 10; // on each side of the bar inside the frame

// Value labels have red, unselectable text; their accessible name is the caption.
QLabel *valueLabel(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(caption);
    label->setStyleSheet(QStringLiteral("color: red;"));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// Unknown kinds give an empty name, and showReport then leaves the previous operation text in
// place.
QString operationName(int kind)
{
    switch (kind) {
    case StatusVerify:
        return QStringLiteral("Verify");
    case StatusCreate:
        return QStringLiteral("Create");
    case StatusModify:
        return QStringLiteral("Modify");
    case StatusRedo:
        return QStringLiteral("Redo");
    case StatusDamaged:
        return QStringLiteral("Fix");
    default:
        return QString();
    }
}

} // namespace

DataCheckDialog::DataCheckDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStatus"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // Non-modal, so showing the window does not block the check that drives it.
    setModal(false);
    setWindowTitle(ApplicationTitle::current());
    setWindowIcon(QApplication::windowIcon());

    lblTitle = new QLabel(QStringLiteral(" Checking System Database "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    imgIcon->setPixmap(icon.pixmap(32, 32));
    imgIcon->setAccessibleName(QStringLiteral("Application icon"));

    auto *grid = new QGridLayout;
    const QStringList captions{QStringLiteral("Tables:"), QStringLiteral("Current:"),
                               QStringLiteral("Operation:"), QStringLiteral("Action:")};
    const QStringList names{QStringLiteral("lblTables"), QStringLiteral("lblCurrent"),
                            QStringLiteral("lblOperation"), QStringLiteral("lblAction")};
    QList<QLabel *> values;
    for (int i = 0; i < captions.size(); ++i) {
        auto *caption = new QLabel(captions[i], this);
        caption->setObjectName(names[i] + QStringLiteral("Caption"));
        // chopped(1) drops the trailing colon, so "Tables:" gives the accessible name "Tables".
        QLabel *value = valueLabel(names[i], captions[i].chopped(1), this);
        caption->setBuddy(value);
        grid->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, i, 1);
        values << value;
    }
    lblTables = values[0];
    lblCurrent = values[1];
    lblOperation = values[2];
    lblAction = values[3];
    lblAction->setWordWrap(true);
    grid->setColumnStretch(1, 1);

    frameProgress = new QFrame(this);
    frameProgress->setObjectName(QStringLiteral("frameProgress"));
    frameProgress->setFrameShape(QFrame::Panel);
    frameProgress->setFrameShadow(QFrame::Sunken);
    // The frame is the bar's height plus 6 pixels above and below; the bar sits at y = 6.
    frameProgress->setFixedSize(FrameWidth, BarHeight + 2 * 6);
    barProgress = new QFrame(frameProgress);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setAccessibleName(QStringLiteral("Progress"));
    barProgress->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
    // The bar starts empty; showReport sets its width from the counts.
    barProgress->setGeometry(BarMargin, 6, 0, BarHeight);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(btnCancel, &QPushButton::clicked, this, &DataCheckDialog::btnCancelClick);

    auto *top = new QHBoxLayout;
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addLayout(grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle, 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addWidget(frameProgress, 0, Qt::AlignHCenter);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    setFixedWidth(FrameWidth + 40);
}

DataCheckDialog::~DataCheckDialog()
{
    if (theWindow == this)
        theWindow = nullptr;
}

DataCheckDialog *DataCheckDialog::current()
{
    return theWindow;
}

// Scales the clamped current count to the usable 325 pixels, computed in 64 bits so the product
// cannot overflow. Example: 3 of 10 gives 325 * 3 / 10 = 97, truncated from 97.5. A total below 1
// gives 0 instead of dividing by zero.
int DataCheckDialog::barWidth(int current, int total)
{
    if (total < 1)
        return 0;
    const qint64 width = qint64(FrameWidth - 2 * BarMargin) * qBound(0, current, total) / total;
    return int(width);
}

void DataCheckDialog::btnCancelClick()
{
    stop = true;
}

bool DataCheckDialog::progressCallback(StatusRecord *record)
{
    if (!record)
        return false;
    // A second start deletes any window left from an earlier run before it builds the new one.
    if (record->kind == StatusStart) {
        delete theWindow;
        theWindow = new DataCheckDialog;
        theWindow->lblOperation->setText(QStringLiteral("Start"));
        theWindow->adjustSize();
        theWindow->show();
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = theWindow->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            theWindow->move(frame.topLeft());
        }
        theWindow->keepResponsive();
        return true;
    }
    // Reports that arrive without a start have no window, so they answer false.
    if (!theWindow)
        return false; // no start report: nothing to show the run in
    if (record->kind == StatusFinish) {
        theWindow->lblOperation->setText(QStringLiteral("Finish"));
        theWindow->keepResponsive();
        // stop is read before the window is deleted. A stopped run is told to the user, and the
        // finish then answers false.
        const bool stopped = theWindow->stop;
        if (stopped)
            Prompts::information(QStringLiteral("Operation terminated by user"));
        delete theWindow;
        return !stopped;
    }
    return theWindow->showReport(*record);
}

bool DataCheckDialog::showReport(const StatusRecord &record)
{
    lblTables->setText(QStringLiteral("%1/%2").arg(record.current).arg(record.total));
    const QString table = shortText(record.tableName);
    lblCurrent->setText(table);
    barProgress->setFixedWidth(barWidth(record.current, record.total));
    const QString operation = operationName(record.kind);
    if (!operation.isEmpty())
        lblOperation->setText(operation);
    // A refused repair sets stop, yet the action text is still shown before the report answers
    // false.
    if (record.kind == StatusDamaged && !askRepair(table))
        stop = true;
    lblAction->setText(shortText(record.action));
    keepResponsive();
    return !stop;
}

// The window stops staying on top while the question is open and is put back on top afterwards.
// Changing a window flag hides a shown widget in Qt, so show() is needed after each change.
bool DataCheckDialog::askRepair(const QString &tableFile)
{
    const QString text =
        QStringLiteral("Table %1 seems to be corrupted. %2 is now going to try to fix it. "
                       "CAUTION: it's strongly advisable to back the table up before "
                       "procceeding.\r\rDo you wish to procceed?")
            .arg(QFileInfo(tableFile).completeBaseName(), ApplicationTitle::current());
    // The question must not hide behind this window.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    const Answer answer = Prompts::ask(MessageKind::Warning, text, MessageButtons::YesNo,
                                       Answer::No, QStringLiteral("Warning"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    return answer == Answer::Yes;
}

void DataCheckDialog::keepResponsive()
{
    QCoreApplication::processEvents();
}
