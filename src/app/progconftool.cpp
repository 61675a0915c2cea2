// Writes "progconf.db", the version file the About window reads:
//   quillory_progconf <file> <version> [<release label>]
#include "app/progconf.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program name is the first argument, so 3 or 4 entries mean a file, a version and an
    // optional release label. Exit code 2 marks wrong usage and 1 a failed write.
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: quillory_progconf <file> <version> [<release label>]\n";
        return 2;
    }
    ProgConf::Fields fields;
    // The product code is fixed and fills the first field, padded to 6 characters.
    fields.product = QStringLiteral("QLLRY");
    fields.version = args.at(2);
    fields.release = args.size() > 3 ? args.at(3) : QString();
    QString error;
    if (!ProgConf::writeFile(args.at(1), fields, &error)) {
        err << "quillory_progconf: " << error << '\n';
        return 1;
    }
    return 0;
}
