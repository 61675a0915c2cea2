/*
 * Maps Windows version details to a fixed numeric code and then to a display name, and tells
 * whether a name contains "vista". OperatingSystemName fills the version record from the running
 * system as an NT-family entry, so only the NT codes can come from it. A code of 0 falls back to
 * the library's product name.
 */
#include "app/operatingsystem.h"

#include <QOperatingSystemVersion>
#include <QStringList>
#include <QSysInfo>

namespace {

int win9xCode(const OsVersionInfo &info)
{
    // The second character of the service text picks between paired codes: with minor 0, a B gives
    // 2 and anything else 1; with minor 10, an A gives 4 and anything else 3.
    const QChar second = info.serviceText.size() > 1 ? info.serviceText.at(1) : QChar();
    switch (info.minor) {
    case 0:
        return second == QLatin1Char('B') ? 2 : 1;
    case 10:
        return second == QLatin1Char('A') ? 4 : 3;
    case 90:
        // Minor 90 gives 5 only for one exact build number; any other build or minor gives 0.
        return info.build == 73010104 ? 5 : 0;
    default:
        return 0;
    }
}

bool isWorkstationOrUnknown(OsVersionInfo::ProductType type)
{
    return type == OsVersionInfo::ProductType::Workstation ||
           type == OsVersionInfo::ProductType::Unknown;
}

int ntCode(const OsVersionInfo &info)
{
    switch (info.major) {
    case 3:
        return 7;
    case 4:
        return 8;
    case 5:
        // Within major 5, minor 1 gives 11 when the text contains Service Pack 2 and 10 otherwise.
        // Minor 2 gives 12 for a workstation or unknown type and 13 for any other type. Other
        // minors give 6.
        switch (info.minor) {
        case 0:
            return 9;
        case 1:
            return info.serviceText.contains(QLatin1String("Service Pack 2")) ? 11 : 10;
        case 2:
            return isWorkstationOrUnknown(info.productType) ? 12 : 13;
        default:
            return 6;
        }
    case 6:
        return isWorkstationOrUnknown(info.productType) ? 14 : 15;
    default:
        return 0;
    }
}

} // namespace

int operatingSystemCode(const OsVersionInfo &info)
{
    if (!info.available)
        return 0;
    switch (info.family) {
    case OsVersionInfo::Family::Win9x:
        return win9xCode(info);
    case OsVersionInfo::Family::NT:
        return ntCode(info);
    case OsVersionInfo::Family::Unknown:
        break;
    }
    return 0;
}

QString operatingSystemText(int code)
{
    static const QStringList texts = {
        QStringLiteral("Not recognized"),
        QStringLiteral("Windows 95"),
        QStringLiteral("Windows 95 OSR 2"),
        QStringLiteral("Windows 98"),
        QStringLiteral("Windows 98 Second Edition"),
        QStringLiteral("Windows Millenium"),
        QStringLiteral("Windows NT"),
        QStringLiteral("Windows NT 3.5"),
        QStringLiteral("Windows NT 4.0"),
        QStringLiteral("Windows 2000"),
        QStringLiteral("Windows XP"),
        QStringLiteral("Windows XP Service Pack 2"),
        QStringLiteral("Windows XP x64"),
        QStringLiteral("Windows Server 2003"),
        QStringLiteral("Windows Vista"),
        QStringLiteral("Windows Server Longhorn"),
    };
    // Negative codes and codes past the end of the list read as entry 0.
    return code >= 0 && code < texts.size() ? texts.at(code) : texts.at(0);
}

QString OperatingSystemName()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    if (current.type() == QOperatingSystemVersion::Windows) {
        OsVersionInfo info;
        // Only the version numbers are filled in; the service text and product type keep the
        // record's defaults.
        info.available = true;
        info.family = OsVersionInfo::Family::NT;
        info.major = current.majorVersion();
        info.minor = current.minorVersion();
        info.build = current.microVersion();
        const int code = operatingSystemCode(info);
        if (code != 0)
            return operatingSystemText(code);
    }
    return QSysInfo::prettyProductName();
}

bool isVistaName(const QString &name)
{
    // Case is ignored, so "Windows Vista" matches.
    return name.toLower().contains(QLatin1String("vista"));
}
