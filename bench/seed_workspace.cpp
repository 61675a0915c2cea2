// Fills a workspace folder with a busy business's five years of bookings, for
// the benchmarks and for trying the program on realistic amounts of data.

#include "seedworkspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

// Exit codes: 2 when the arguments are wrong, 1 when seeding, reading the facts or verifying
// fails, and 0 when the workspace was seeded and hangs together.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("seed_workspace"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates <start directory>/data/quillory.db through the table check and fills it."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("directory"),
                                 QStringLiteral("The start directory to fill (created)."));
    // The default sizes come from a default-constructed SeedSizes, so each option's default text
    // is the number the seeder would use anyway.
    SeedSizes sizes;
    const QCommandLineOption events(QStringLiteral("events"), QStringLiteral("Number of events."),
                                    QStringLiteral("n"), QString::number(sizes.events));
    const QCommandLineOption customers(QStringLiteral("customers"),
                                       QStringLiteral("Number of customers."), QStringLiteral("n"),
                                       QString::number(sizes.customers));
    const QCommandLineOption invoices(QStringLiteral("invoices"),
                                      QStringLiteral("Number of invoices."), QStringLiteral("n"),
                                      QString::number(sizes.invoices));
    const QCommandLineOption locations(QStringLiteral("locations"),
                                       QStringLiteral("Number of locations."), QStringLiteral("n"),
                                       QString::number(sizes.locations));
    const QCommandLineOption fresh(
        QStringLiteral("fresh"),
        QStringLiteral("Remove a database the directory already holds before seeding."));
    parser.addOptions({events, customers, invoices, locations, fresh});
    parser.process(app);

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << "Give one start directory.\n";
        return 2;
    }
    // Each flag records whether its option parsed as an integer; a size is accepted only if it
    // parses and is at least 1.
    bool ok[4] = {};
    sizes.events = parser.value(events).toInt(&ok[0]);
    sizes.customers = parser.value(customers).toInt(&ok[1]);
    sizes.invoices = parser.value(invoices).toInt(&ok[2]);
    sizes.locations = parser.value(locations).toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || sizes.events < 1 || sizes.customers < 1 ||
        sizes.invoices < 1 || sizes.locations < 1) {
        err << "The sizes must be whole numbers above 0.\n";
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    QString error;
    const QString directory = parser.positionalArguments().constFirst();
    // With --fresh, the data folder and the seeded.txt marker are both removed before seeding, so
    // seeding starts on an empty start directory.
    if (parser.isSet(fresh)) {
        QDir(Seed::workspaceDataDirectory(directory)).removeRecursively();
        QFile::remove(QDir(directory).filePath(QStringLiteral("seeded.txt")));
    }
    QTextStream out(stdout);
    // Each step is printed with the seconds since start, six wide with one decimal, and the stream
    // is flushed at once so progress shows while the slow steps run.
    const auto progress = [&out, &timer](const QString &step) {
        out << QStringLiteral("%1 s: %2\n").arg(timer.elapsed() / 1000.0, 6, 'f', 1).arg(step);
        out.flush();
    };
    // The order matters: seedWorkspace builds the database, readFacts then checks it against the
    // asked sizes and fills the facts printed at the end, and verifyWorkspace runs last on the
    // finished data.
    if (!Seed::seedWorkspace(directory, sizes, &error, progress)) {
        err << "Seeding failed: " << error << '\n';
        return 1;
    }
    SeedFacts facts;
    if (!Seed::readFacts(directory, sizes, &facts, &error)) {
        err << "The seeded workspace is not as asked: " << error << '\n';
        return 1;
    }
    progress(QStringLiteral("verifying"));
    if (!Seed::verifyWorkspace(directory, &error)) {
        err << "The seeded data does not hang together: " << error << '\n';
        return 1;
    }
    out << "Seeded " << facts.events << " events, " << facts.customers << " customers and "
        << facts.invoices << " invoices in " << timer.elapsed() / 1000.0 << " s\n";
    return 0;
}
