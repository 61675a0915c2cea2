// A stand-in for another copy of the program in the one-running-copy tests:
//   lockhelper hold <dir> <name>    takes the lock, says "locked", runs until killed
//   lockhelper notify <dir> <name>  expects the lock taken and asks the holder to come forward
//   lockhelper workspace <data>     takes the lock of that data folder, says "locked", runs
//                                   until killed
#include "app/singleinstance.h"
#include "app/workspacelock.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() == 3 && args.at(1) == QLatin1String("workspace")) {
        WorkspaceLock lock(args.at(2));
        if (lock.tryLock() != WorkspaceLock::State::Held) {
            out << "busy" << Qt::endl;
            return 3;
        }
        out << "locked" << Qt::endl;
        return app.exec();
    }
    if (args.size() != 4)
        return 2;
    SingleInstance instance(args.at(3), args.at(2));
    if (args.at(1) == QLatin1String("hold")) {
        if (!instance.tryLock()) {
            out << "busy" << Qt::endl;
            return 3;
        }
        out << "locked" << Qt::endl;
        return app.exec();
    }
    if (instance.tryLock())
        return 4;
    return instance.notifyPrimary(3000) ? 0 : 5;
}
