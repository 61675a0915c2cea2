#pragma once

#include <QString>

// The workspace: the start directory the program runs in, holding the data
// folder, the PDF folders, the message texts, the pictures, the label file,
// the palette and progconf.db.
namespace Workspace {

enum class Kind
{
    Named,     // given on the command line
    Portable,  // an unpacked folder whose alias names its own "data" folder
    Installed, // a system installation: the user's desktop data folder
    Current    // a build tree: the current directory, as a developer prepared it
};

// What the choice depends on, gathered by the caller so tests can set each part.
struct Inputs
{
    QString namedDirectory;     // --workspace, empty when not given
    QString programDirectory;   // the folder of the executable
    QString currentDirectory;   // the process's current directory
    QString userDataDirectory;  // the desktop's data folder for this program
    QString aliasDataDirectory; // the data folder the alias names; empty without alias
};

struct Choice
{
    Kind kind = Kind::Current;
    QString directory;        // absolute and clean
    QString shippedDirectory; // the files to fill it from; empty when none ship
};

// The shipped files of an installation whose executable is in programDirectory:
// <prefix>/share/quillory when it holds progconf.db, else empty (a build tree).
QString shippedDirectory(const QString &programDirectory);

// A named workspace wins; else a portable folder whose alias names
// <prefix>/data works in <prefix>; else an installation works in the user's
// data folder; else the current directory.
Choice choose(const Inputs &inputs);

// Creates the workspace's folders and copies every shipped file that is
// missing there, so what the user changed stays as it is. progconf.db
// belongs to the installation and follows it: it is replaced when it differs.
// False with a message when a folder or a file cannot be made.
bool prepare(const Choice &choice, QString *error);

} // namespace Workspace
