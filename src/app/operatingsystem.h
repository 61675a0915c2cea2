#pragma once

#include <QString>

// The operating-system name shown in the About window and tested by the main
// window for the mail-account import.
//
// On the desktops that report the classic version numbers (the 9x and NT
// families) the name comes from the version table below; elsewhere it is the
// platform's own product name.

struct OsVersionInfo
{
    enum class Family
    {
        Unknown,
        Win9x,
        NT
    };
    enum class ProductType
    {
        Unknown,
        Workstation,
        DomainController,
        Server
    };

    bool available = false; // false: the platform gave no version information
    Family family = Family::Unknown;
    int major = 0;
    int minor = 0;
    int build = 0;
    QString serviceText; // service-pack text ("Service Pack 2", " B", " A", ...)
    ProductType productType = ProductType::Unknown;
};

// The code (0-15) of the version table for the given version information;
// 0 is "Not recognized".
int operatingSystemCode(const OsVersionInfo &info);
// The text of a code of the version table.
QString operatingSystemText(int code);

// The running system's name: the version table's text where the platform
// reports one of its versions, otherwise QSysInfo::prettyProductName().
QString OperatingSystemName();

// True when the name says the system is the one whose mail-account import
// cannot work (the main window then disables "IMPORT").
bool isVistaName(const QString &name);
