/*
 * Checks how Windows version details become a display name, whether the running system gets a
 * name, and how Vista names are recognised. Each table row fills an OsVersionInfo field by field;
 * the row is turned into a code and then into text. The check runs through operatingSystemCode and
 * operatingSystemText together. The running-system test compares OperatingSystemName against
 * QSysInfo::prettyProductName.
 */
#include "app/operatingsystem.h"

#include <QSysInfo>
#include <QTest>

// The enums must be registered as metatypes, or QTest::addColumn and QFETCH cannot carry them as
// column types.
Q_DECLARE_METATYPE(OsVersionInfo::Family)
Q_DECLARE_METATYPE(OsVersionInfo::ProductType)

class TestOperatingSystem : public QObject
{
    Q_OBJECT
private slots:
    void versionTable_data();
    void versionTable();
    void runningSystemHasAName();
    void vistaTest_data();
    void vistaTest();
};

void TestOperatingSystem::versionTable_data()
{
    using F = OsVersionInfo::Family;
    using P = OsVersionInfo::ProductType;
    QTest::addColumn<bool>("available");
    QTest::addColumn<F>("family");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("service");
    QTest::addColumn<P>("product");
    QTest::addColumn<QString>("text");

    // These values would read as XP if available were true, so the availability flag decides
    // before any version number is looked at.
    QTest::newRow("unavailable") << false << F::NT << 5 << 1 << 0 << "" << P::Unknown
                                 << "Not recognized";
    // For Win9x 4.0, the service text alone separates 95 (" A") from OSR 2 (" B").
    QTest::newRow("95") << true << F::Win9x << 4 << 0 << 0 << " A" << P::Unknown << "Windows 95";
    QTest::newRow("95 OSR 2") << true << F::Win9x << 4 << 0 << 0 << " B" << P::Unknown
                              << "Windows 95 OSR 2";
    QTest::newRow("98") << true << F::Win9x << 4 << 10 << 0 << "" << P::Unknown << "Windows 98";
    // Version 4.10 names Second Edition only with service text " A"; with empty text it is plain
    // 98.
    QTest::newRow("98 SE") << true << F::Win9x << 4 << 10 << 0 << " A" << P::Unknown
                           << "Windows 98 Second Edition";
    QTest::newRow("Me") << true << F::Win9x << 4 << 90 << 73010104 << "" << P::Unknown
                        << "Windows Millenium";
    // Minor 90 gives Millenium only with the build in the row above; build 3000 falls through to
    // "Not recognized".
    QTest::newRow("9x minor 90 other build")
        << true << F::Win9x << 4 << 90 << 3000 << "" << P::Unknown << "Not recognized";
    // An NT 5 minor number outside the table gets the generic "Windows NT" name.
    QTest::newRow("NT 5.3") << true << F::NT << 5 << 3 << 0 << "" << P::Unknown << "Windows NT";
    // Version 3.51 is shown as "3.5".
    QTest::newRow("NT 3") << true << F::NT << 3 << 51 << 0 << "" << P::Unknown << "Windows NT 3.5";
    QTest::newRow("NT 4") << true << F::NT << 4 << 0 << 0 << "" << P::Unknown << "Windows NT 4.0";
    QTest::newRow("2000") << true << F::NT << 5 << 0 << 0 << "" << P::Unknown << "Windows 2000";
    QTest::newRow("XP") << true << F::NT << 5 << 1 << 0 << "Service Pack 1" << P::Workstation
                        << "Windows XP";
    // Service text is appended for Service Pack 2 but not for Service Pack 1.
    QTest::newRow("XP SP2") << true << F::NT << 5 << 1 << 0 << "Service Pack 2" << P::Workstation
                            << "Windows XP Service Pack 2";
    QTest::newRow("XP x64") << true << F::NT << 5 << 2 << 0 << "" << P::Workstation
                            << "Windows XP x64";
    // Version 5.2 with an unknown product type still reads as XP x64, so only Server gives 2003.
    QTest::newRow("5.2 unknown type")
        << true << F::NT << 5 << 2 << 0 << "" << P::Unknown << "Windows XP x64";
    QTest::newRow("Server 2003") << true << F::NT << 5 << 2 << 0 << "" << P::Server
                                 << "Windows Server 2003";
    QTest::newRow("Vista") << true << F::NT << 6 << 0 << 0 << "" << P::Workstation
                           << "Windows Vista";
    // Version 6.0 with a non-workstation type (here a domain controller) is the server name.
    QTest::newRow("Longhorn") << true << F::NT << 6 << 0 << 0 << "" << P::DomainController
                              << "Windows Server Longhorn";
    // Major versions past the table's are not recognized even on NT.
    QTest::newRow("NT 10") << true << F::NT << 10 << 0 << 0 << "" << P::Workstation
                           << "Not recognized";
    QTest::newRow("other family") << true << F::Unknown << 6 << 0 << 0 << "" << P::Unknown
                                  << "Not recognized";
}

void TestOperatingSystem::versionTable()
{
    OsVersionInfo info;
    QFETCH(bool, available);
    info.available = available;
    QFETCH(OsVersionInfo::Family, family);
    info.family = family;
    QFETCH(int, major);
    info.major = major;
    QFETCH(int, minor);
    info.minor = minor;
    QFETCH(int, build);
    info.build = build;
    QFETCH(QString, service);
    info.serviceText = service;
    QFETCH(OsVersionInfo::ProductType, product);
    info.productType = product;
    QFETCH(QString, text);
    QCOMPARE(operatingSystemText(operatingSystemCode(info)), text);
}

void TestOperatingSystem::runningSystemHasAName()
{
    // Here the platform reports none of the table's versions: its own name is used.
    QCOMPARE(OperatingSystemName(), QSysInfo::prettyProductName());
    QVERIFY(!OperatingSystemName().isEmpty());
}

void TestOperatingSystem::vistaTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("vista");
    QTest::newRow("table text") << "Windows Vista" << true;
    // Lower case still matches, so the comparison ignores case.
    QTest::newRow("lower case") << "windows vista" << true;
    QTest::newRow("server") << "Windows Server Longhorn" << false;
    QTest::newRow("linux") << QSysInfo::prettyProductName() << false;
}

void TestOperatingSystem::vistaTest()
{
    QFETCH(QString, name);
    QFETCH(bool, vista);
    QCOMPARE(isVistaName(name), vista);
}

QTEST_GUILESS_MAIN(TestOperatingSystem)
#include "tst_operatingsystem.moc"
